// Copies of ELF modules broken where the system's loader itself stops in
// an assertion of its own, which no check of a module's tables foresees.
#ifndef TESTS_HOST_SIM_BROKEN_ELF_COPIES_H_
#define TESTS_HOST_SIM_BROKEN_ELF_COPIES_H_

#include <optional>
#include <string>

namespace test_support {

// `module` with its first R_X86_64_DTPMOD64 relocation moved one byte, out
// of line with its slot; nullopt when it has none.
std::optional<std::string> WithMisalignedThreadLocalRelocation(std::string module);

// `library` with the library its first needed version belongs to named by
// a string of its own that no library is called (the name of its first
// defined symbol); nullopt when it needs no version.
std::optional<std::string> WithForeignVersionNeed(std::string library);

}  // namespace test_support

#endif  // TESTS_HOST_SIM_BROKEN_ELF_COPIES_H_
