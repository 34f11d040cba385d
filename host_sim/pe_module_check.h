// A check of a Windows DLL file before the system's loader reads it.
//
// The loader trusts the file's tables: it follows the import descriptors
// and their thunks, applies the base relocations, calls the thread-local
// storage callbacks, writes the security cookie of the load configuration,
// reads the resource tree for a manifest, and GetProcAddress reads the export
// directory, each through the addresses the file gives, with no bound of its
// own: one corrupted field ends the program inside the loader with a page
// fault. The check reads each of these from the file, a range at a time,
// and holds it to the image that the section table maps, so that such a DLL
// is refused with its reason instead, whatever the file's size. The DLL's
// entry point and callbacks are its own code, which no check of its tables
// can vouch for.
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
// it by itself: no fault, no names.
PeModuleCheck CheckPeModule(const ModuleBytes& file);

}  // namespace host_sim

#endif  // HOST_SIM_PE_MODULE_CHECK_H_
