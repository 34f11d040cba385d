#include "item_id/inline_text.h"

#include <algorithm>
#include <cstring>

namespace item_id {

void InlineText::assign(std::string_view text) {
  if (text.size() > capacity_) {
    MoveToHeap(0, text, text.size());
  } else if (!text.empty()) {
    std::memmove(data_, text.data(), text.size());  // `text` may overlap
  }
  size_ = text.size();
}

void InlineText::append(std::string_view text) {
  const std::size_t size = size_ + text.size();
  if (size > capacity_) {
    MoveToHeap(size_, text, std::max(size, 2 * capacity_));
  } else if (!text.empty()) {
    // A `text` inside this one lies before the end, so it cannot overlap.
    std::memcpy(data_ + size_, text.data(), text.size());
  }
  size_ = size;
}

void InlineText::resize(std::size_t size) {
  if (size > capacity_) MoveToHeap(size_, {}, std::max(size, 2 * capacity_));
  size_ = size;
}

void InlineText::MoveToHeap(std::size_t kept, std::string_view tail, std::size_t capacity) {
  auto storage = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(storage.get(), data_, kept);
  if (!tail.empty()) std::memcpy(storage.get() + kept, tail.data(), tail.size());
  // Only now may the old storage go: `tail` may lie in it.
  heap_ = std::move(storage);
  data_ = heap_.get();
  capacity_ = capacity;
}

}  // namespace item_id
