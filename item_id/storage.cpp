/*
 * Pairs malloc with free, so this storage must never meet delete.
 */
#include "item_id/storage.h"

#include <cstdlib>

namespace item_id {

void* AllocateStorage(std::size_t size) noexcept { return std::malloc(size); }

void ReleaseStorage(void* storage) noexcept { std::free(storage); }

}  // namespace item_id
