// A check of a module file before the system's loader maps it. The loader
// maps a module's segments from the file as its headers give them; a file
// cut short (a copy or a download that stopped) is mapped past its end, and
// the first touch of such a page kills the program with SIGBUS. The check
// reads only what the headers claim, so a file that is not whole is refused
// with its reason instead.
#ifndef HOST_SIM_ELF_FILE_CHECK_H_
#define HOST_SIM_ELF_FILE_CHECK_H_

#include <optional>
#include <string>
#include <string_view>

namespace host_sim {

// Returns why the ELF file whose bytes are `file` cannot be whole: it ends
// inside its ELF header, its program headers, or a segment that the loader
// maps. Returns nullopt for a file that holds all of these, and for a file
// that is no ELF file at all, which the loader refuses by itself.
std::optional<std::string> ElfFileFault(std::string_view file);

}  // namespace host_sim

#endif  // HOST_SIM_ELF_FILE_CHECK_H_
