// One run of the host stand-in: runs typed command lines and the replies of
// the plug-ins they call, the way the host does, with no game connected.
//
// Output goes to `out`, one line per item:
// - /showme prints its text;
// - a line for the game is printed behind kSentMark;
// - /vars prints each variable as name = "value", by name;
// - a Version reply, which is no command, is printed as it is.
// Without colour, every ANSI sequence is removed from what is printed.
//
// Errors go to `err`, one line each, "<where>: <reason>": an unbalanced
// line, a missing operand, a library that cannot be loaded, an export the
// library lacks, a reply without its terminating NUL. The command is skipped
// and the session goes on.
//
// /calldll {Lib} {Export} {args} loads plugins_dir/Lib<suffix> on first use
// and keeps it loaded until the session ends, so a plug-in's state lives
// across calls. Lib is a bare module name (letters, digits, "_", "-"); a
// path is refused. The export is called with a writable copy of args and a
// fresh reply buffer of host_plugin::kReplyCapacity bytes holding "", then
// the reply is run as a command line. Replies that call further exports are
// followed kMaxReplyDepth deep, no deeper.
#ifndef HOST_SIM_HOST_SESSION_H_
#define HOST_SIM_HOST_SESSION_H_

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "host_sim/command_parser.h"
#include "host_sim/dynamic_library.h"

namespace host_sim {

inline constexpr std::string_view kSentMark = "[sent] ";
inline constexpr int kMaxReplyDepth = 8;

class HostSession {
 public:
  // `out` and `err` must outlive the session.
  HostSession(std::string plugins_dir, bool color, std::ostream& out, std::ostream& err);

  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Runs one typed line; `where` names it in error lines ("demo.txt:3").
  // Blank lines and comments (first non-blank byte "#") do nothing.
  void RunTypedLine(std::string_view line, std::string_view where);

  const std::map<std::string, std::string>& variables() const { return variables_; }

 private:
  void RunLine(std::string_view line, LineOrigin origin, std::string_view where, int depth);
  void Run(const HostCommand& command, std::string_view where, int depth);
  void CallExport(const std::string& library_name, const std::string& export_name,
                  const std::string& args, std::string_view where, int depth);
  // Returns the loaded library, loading it if needed; nullptr after an error.
  DynamicLibrary* Library(const std::string& name, std::string_view where);
  void Print(std::string_view text);
  void Error(std::string_view where, std::string_view reason);

  std::string plugins_dir_;
  bool color_;
  std::ostream& out_;
  std::ostream& err_;
  std::map<std::string, std::unique_ptr<DynamicLibrary>> libraries_;
  std::map<std::string, std::string> variables_;
};

}  // namespace host_sim

#endif  // HOST_SIM_HOST_SESSION_H_
