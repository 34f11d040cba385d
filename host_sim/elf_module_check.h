// A check of an ELF module file before the system's loader reads it.
//
// The loader trusts the file. It maps each loadable segment as the program
// headers give it, so a file cut short (a copy or a download that stopped)
// is mapped past its end, where the first touch ends the program with
// SIGBUS. It then reads the dynamic section and, through the addresses it
// holds, the string, symbol, hash and version tables and the relocations,
// with no bound of their own, and asserts on some of their fields: one
// corrupted field ends the program inside the loader, with a fault or an
// assertion of its own. The check reads each of these from the file, a
// range at a time, and holds it to what the loader relies on, so that a
// module that would crash or stop the loader is refused with its reason
// instead, whatever its size. The function that the loader calls at load
// (the module's constructors) is the module's own code, which no check of
// its tables can vouch for.
#ifndef HOST_SIM_ELF_MODULE_CHECK_H_
#define HOST_SIM_ELF_MODULE_CHECK_H_

#include <optional>
#include <string>
#include <vector>

#include "host_sim/module_bytes.h"

namespace host_sim {

struct ElfModuleCheck {
  // Why the loader must not read the file, or nullopt.
  std::optional<std::string> fault;
  // The functions that the module itself exports (defined, global or weak,
  // in its dynamic symbol table), sorted and without repeats.
  std::vector<std::string> export_names;
};

// Checks the module whose bytes `file` gives. A file that is no ELF file,
// or one of another class, byte order or machine than this program's, is
// left to the loader, which refuses it by itself before it maps a page: no
// fault, no names.
ElfModuleCheck CheckElfModule(const ModuleBytes& file);

}  // namespace host_sim

#endif  // HOST_SIM_ELF_MODULE_CHECK_H_
