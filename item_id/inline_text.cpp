#include "item_id/inline_text.h"

#include <algorithm>
#include <cstring>

namespace item_id {

void InlineText::resize(std::size_t size) {
  if (size > capacity_) MoveToHeap(size_, {}, GrownCapacity(size - size_));
  size_ = size;
}

std::size_t InlineText::GrownCapacity(std::size_t more) const {
  return std::max(size_ + more, 2 * capacity_);
}

void InlineText::MoveToHeap(std::size_t kept, std::string_view tail, std::size_t capacity) {
  auto storage = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(storage.get(), data_, kept);
  if (!tail.empty()) std::memcpy(storage.get() + kept, tail.data(), tail.size());
  // Only now may the old storage go: `tail` may lie in it.
  heap_ = std::move(storage);
  data_ = heap_.get();
  capacity_ = capacity;
  size_ = kept + tail.size();
}

}  // namespace item_id
