// A check of an ELF module file before the system's loader reads it, and
// the names of the functions it exports.
//
// The loader trusts the file. It maps each loadable segment as the program
// headers give it, so a file cut short (a copy or a download that stopped)
// is mapped past its end, where the first touch is SIGBUS; it reads the
// dynamic section, the string table and the symbol hash tables through the
// addresses they give, and follows each hash chain to its end. A module
// whose headers or those tables break a rule of the ELF format that the
// loader relies on is refused, with its reason, before the loader sees it:
// such a module is broken, and the reason says more than a fault in the
// loader would. Nothing else is held against a module: a module that the
// loader loads is never refused, and what its own code does, or a loader
// that stops on it, the session's process contains (host_sim/supervisor.h).
//
// Every read is a range of the file, none of more than kMostTableBytes, so
// a file of gigabytes costs what its headers claim.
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
  // in its dynamic symbol table), sorted and without repeats; empty when
  // its symbol table cannot be read whole.
  std::vector<std::string> export_names;
};

// Checks the module whose bytes `file` gives. A file that is no ELF file,
// or one of another class, byte order or machine than this program's, is
// left to the loader, which refuses it by itself before it maps a page: no
// fault, no names. The rules held, each as the ELF and System V ABI
// documents have it:
// - the ELF header and the program headers lie in the file, the program
//   headers of this system's size;
// - each loadable segment's bytes lie in the file;
// - the dynamic section lies in a loadable segment and ends (DT_NULL) in it;
// - the string table lies in a loadable segment and ends in a NUL byte;
// - each hash table (DT_HASH, DT_GNU_HASH) lies in a loadable segment, a
//   GNU one with at least one bucket and a power of two of bloom words, and
//   each of its chains ends there, a DT_HASH chain without visiting a
//   symbol twice.
ElfModuleCheck CheckElfModule(const ModuleBytes& file);

}  // namespace host_sim

#endif  // HOST_SIM_ELF_MODULE_CHECK_H_
