// Brevoid's one source of heap storage. Every text and table that outgrows
// the room inside the item takes its storage here, and every failure to get
// it is a value: nothing throws.
//
// The plug-in links storage.cpp, which asks the C library; the tests link a
// stand-in that can refuse any chosen request (tests/support/
// failing_storage.h), so each path on which storage runs out is tried.
#ifndef ITEM_ID_STORAGE_H_
#define ITEM_ID_STORAGE_H_

#include <cstddef>

namespace item_id {

// Returns `size` bytes (size > 0) of storage aligned for any object, or
// nullptr when none can be had. The caller owns it and gives it back with
// ReleaseStorage.
void* AllocateStorage(std::size_t size) noexcept;

// Gives back storage from AllocateStorage; nullptr is ignored.
void ReleaseStorage(void* storage) noexcept;

}  // namespace item_id

#endif  // ITEM_ID_STORAGE_H_
