// Windows only. Makes an allocation larger than a few MiB fail inside a
// plug-in, so that its copy of a long argument finds no storage there.
#ifndef TESTS_SUPPORT_ADDRESS_SPACE_SQUEEZE_H_
#define TESTS_SUPPORT_ADDRESS_SPACE_SQUEEZE_H_

#include <windows.h>

#include <vector>

namespace test_support {

// While it lives, all free address space of the process is reserved but one
// block of kRoom bytes (and gaps too small to reserve), so no allocation of
// more than kRoom can succeed, while smaller ones, and the loading of a DLL,
// still do.
class AddressSpaceSqueeze {
 public:
  static constexpr SIZE_T kRoom = 4 * 1024 * 1024;

  AddressSpaceSqueeze();
  ~AddressSpaceSqueeze();
  AddressSpaceSqueeze(const AddressSpaceSqueeze&) = delete;
  AddressSpaceSqueeze& operator=(const AddressSpaceSqueeze&) = delete;

 private:
  std::vector<void*> blocks_;
};

}  // namespace test_support

#endif  // TESTS_SUPPORT_ADDRESS_SPACE_SQUEEZE_H_
