// A check of a Windows DLL file before the system's loader reads it, and
// the names of the functions it exports.
//
// The loader maps the headers and each section as the section table gives
// them, and GetProcAddress reads the export directory through the
// addresses it gives, with no bound of its own. A DLL whose headers,
// sections or export directory break a rule of the PE format is refused,
// with its reason, before the loader sees it: it is broken, and the reason
// says more than a fault in the loader would. Nothing else is held against
// a DLL: one that the loader loads is never refused, and what its own code
// does (its entry point, its callbacks), or a loader that fails on its
// other tables, the session's process contains (host_sim/supervisor.h).
#ifndef HOST_SIM_PE_MODULE_CHECK_H_
#define HOST_SIM_PE_MODULE_CHECK_H_

#include <optional>
#include <string>
#include <vector>

#include "host_sim/module_bytes.h"

namespace host_sim {

struct PeModuleCheck {
  // Why the loader must not read the file, or nullopt.
  std::optional<std::string> fault;
  // The names of its export directory that name its own code (no data, no
  // forwarder to another DLL), sorted.
  std::vector<std::string> export_names;
};

// Checks the DLL whose bytes `file` gives. A file that is no PE file, or one
// for another machine than 32-bit x86, is left to the loader, which refuses
// it by itself: no fault, no names. The rules held, each as the PE format
// has it:
// - the optional header holds its data directories;
// - the section and file alignments are powers of two, and the headers lie
//   in the file and in the image;
// - the section table lies in the headers, each section's bytes in the
//   file, the sections in order, none over another, all in the image;
// - the export directory's tables, names and strings lie in the image, and
//   each name's ordinal names a function.
PeModuleCheck CheckPeModule(const ModuleBytes& file);

}  // namespace host_sim

#endif  // HOST_SIM_PE_MODULE_CHECK_H_
