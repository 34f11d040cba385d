// One run of the host stand-in: runs typed command lines and the replies of
// the plug-ins they call, the way the host does, with no game connected.
//
// Output goes to `out`, one line per item:
// - /showme prints its text;
// - a line for the game is printed behind kSentMark, as ShowSent shows it:
//   every control byte it sends, a colour sequence's ESC among them, shows
//   as an escape ("\x1b");
// - /vars prints each variable as name = "value", by name;
// - a Version reply, which is no command, is printed as it is.
// Without colour, every ANSI sequence is removed from what the other three
// print.
//
// Errors go to `err`, one line each, "<where>: <reason>", control bytes
// shown as ShowControlBytes writes them: a line holding a NUL byte, an
// unbalanced line, a missing operand, a library that cannot be loaded, an
// export the library lacks, a reply without its terminating NUL, too many
// export calls. An error that a reply's command caused says so: "<where>: in
// the reply of <Lib> <Export>: <reason>; the reply was "<reply>"". The
// command is skipped and the session goes on.
//
// /calldll {Lib} {Export} {args} loads Lib's module from the plug-in folder
// on first use (PluginFolder::Find: the name matched without regard to case,
// as Windows does) and keeps it loaded until the session ends, so a
// plug-in's state lives across calls; names that differ only in case are the
// same library. Lib is a bare module name (letters, digits, "_", "-"); a
// path is refused. The export is called with a writable copy of args and a
// fresh reply buffer of host_abi::kReplyCapacity bytes holding "", then
// the reply is run as a command line. Replies that call further exports are
// followed kMaxReplyDepth deep, and one typed line may make
// kMaxExportCallsPerLine export calls in all: a call deeper or beyond that
// is not made, and the rest of the typed line stops with one error. A
// plug-in folder that cannot be read is said once, at the first call that
// needs it; every later call that needs it fails without a further line.
//
// Each step that runs a module's code (a load, which runs the module's
// start-up code, an export's lookup and call, an unload) is recorded in the
// SessionRecorder before it begins and once it returns, so that the judge
// can say which one ended the session's process (host_sim/session_record.h).
// `out` is flushed before each, so that nothing printed is lost.
//
// With tracing on, each export call goes to `err` before its reply runs:
// "<where>: trace: <Lib> <Export> "<args>" -> "<reply>"" (or "(no reply)"),
// indented two spaces per reply it was made from.
#ifndef HOST_SIM_HOST_SESSION_H_
#define HOST_SIM_HOST_SESSION_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "host_sim/command_parser.h"
#include "host_sim/dynamic_library.h"
#include "host_sim/plugin_folder.h"
#include "host_sim/session_record.h"

namespace host_sim {

inline constexpr std::string_view kSentMark = "[sent] ";
inline constexpr int kMaxReplyDepth = 8;
inline constexpr int kMaxExportCallsPerLine = 10000;

struct SessionOptions {
  std::filesystem::path plugins_dir;
  bool color = false;  // print ANSI sequences as they are
  bool trace = false;  // show each export call and its reply on `err`
};

// Calls `function` the way the host does: with a writable copy of `args` and
// a fresh reply buffer of host_abi::kReplyCapacity bytes holding "".
// Returns the reply, or nullopt when the function left no NUL in the buffer.
std::optional<std::string> CallLikeTheHost(host_abi::ExportFunction* function,
                                           std::string_view args);

class HostSession {
 public:
  // `recorder`, `out` and `err` must outlive the session.
  HostSession(SessionOptions options, SessionRecorder& recorder, std::ostream& out,
              std::ostream& err);

  // Unloads every library, each step recorded as its load was (its module's
  // clean-up code is its own), at the line that loaded it.
  ~HostSession();

  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Runs one typed line; `where` names it in error lines ("demo.txt:3").
  // Blank lines and comments (first non-blank byte "#") do nothing.
  void RunTypedLine(std::string_view line, std::string_view where);

  // True iff any line so far gave an error.
  bool had_errors() const { return had_errors_; }

  const std::map<std::string, std::string>& variables() const { return variables_; }

 private:
  // The reply being run, for errors that its commands cause.
  struct Reply {
    std::string_view library;
    std::string_view export_name;
    std::string_view text;
  };
  // Where a command line comes from.
  struct Origin {
    std::string_view where;  // the typed line
    const Reply* reply;      // nullptr for the typed line itself
    int depth;               // replies between the typed line and this one
  };

  void RunLine(std::string_view line, const Origin& origin);
  void Run(const HostCommand& command, const Origin& origin);
  void CallExport(const std::string& library_name, const std::string& export_name,
                  const std::string& args, const Origin& origin);
  // Returns the loaded library, loading it if needed; nullptr after an error.
  DynamicLibrary* Library(const std::string& name, const Origin& origin);
  void Print(std::string_view text);
  void Error(const Origin& origin, std::string_view reason);
  void Diagnostic(std::string_view line);

  PluginFolder folder_;
  bool color_;
  bool trace_;
  SessionRecorder& recorder_;
  std::ostream& out_;
  std::ostream& err_;
  // A library loaded, and the line that loaded it.
  struct Loaded {
    std::unique_ptr<DynamicLibrary> library;
    std::string name;  // as the line that loaded it named it
    std::uint32_t input;
    std::uint32_t line;
  };
  std::map<std::string, Loaded> libraries_;  // by lowered name
  std::map<std::string, std::string> variables_;
  int calls_made_ = 0;         // export calls of the current typed line
  bool line_stopped_ = false;  // the current typed line ran out of calls
  bool had_errors_ = false;
  bool folder_unreadable_ = false;  // said once; later calls fail silently
};

}  // namespace host_sim

#endif  // HOST_SIM_HOST_SESSION_H_
