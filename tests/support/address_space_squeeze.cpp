#include "tests/support/address_space_squeeze.h"

#include <cstdlib>

namespace test_support {

AddressSpaceSqueeze::AddressSpaceSqueeze() {
  constexpr SIZE_T kGranule = 64 * 1024;
  // Held aside while the rest is taken, then given back in one piece.
  void* room = VirtualAlloc(nullptr, kRoom, MEM_RESERVE, PAGE_NOACCESS);
  if (room == nullptr) std::abort();
  blocks_.reserve(16384);
  for (SIZE_T size = SIZE_T{1} << 30; size >= kGranule; size /= 2) {
    while (blocks_.size() < blocks_.capacity()) {
      void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
      if (block == nullptr) break;
      blocks_.push_back(block);
    }
  }
  VirtualFree(room, 0, MEM_RELEASE);
}

AddressSpaceSqueeze::~AddressSpaceSqueeze() {
  for (void* block : blocks_) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace test_support
