// Corrupted copies of a built plug-in module, for the test that holds
// plugin-host to refusing or reporting each one.
#ifndef TESTS_HOST_SIM_MODULE_CORPUS_H_
#define TESTS_HOST_SIM_MODULE_CORPUS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A change of a module: `bytes` written at `offset`.
struct Corruption {
  std::string what;  // the field or range changed, and to what
  std::uint64_t offset;
  std::string bytes;
  // The change makes the module run code other than its own: it moves the
  // start-up code that the loader runs (a DLL's entry point) to another
  // place in the module's code, or overwrites bytes of the code. What runs
  // then may write anywhere in the process, the system's own records of it
  // among them, and end it in ways no report can follow.
  bool runs_other_code = false;
};

// `module` with `corruption` made in it.
std::string Corrupted(std::string module, const Corruption& corruption);

// A field of a module file: `size` bytes (1, 2, 4 or 8, little-endian) at
// `offset`.
struct ModuleField {
  std::string name;
  std::uint64_t offset;
  unsigned size;
  bool start_code = false;  // the field is the address of the start-up code
};

// The fields of the module that the system's loader reads, or that lie in
// the tables it reads, and a few it does not, as the module's format has
// them: for ELF its header, program and section headers, dynamic section,
// and symbol, hash, version and relocation tables; for PE its headers,
// section table, and export, import, relocation and thread-local storage
// tables. One file per format; the build picks the platform's.
std::vector<ModuleField> FieldsOf(const std::string& module);

// The ranges of the file, [first, second), that the module's code is
// mapped from.
std::vector<std::pair<std::uint64_t, std::uint64_t>> CodeRangesOf(const std::string& module);

// Each field of FieldsOf set, one at a time, to each of a few values at its
// bounds (0, all ones, the largest positive, one more and a page more than
// it holds), and byte ranges spread over the file overwritten with 0xFF and
// with zeros; changes that change nothing, and repeats, left out.
std::vector<Corruption> CorruptionsOf(const std::string& module);

}  // namespace test_support

#endif  // TESTS_HOST_SIM_MODULE_CORPUS_H_
