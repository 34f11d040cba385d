#include "item_id/abbr_table.h"

#include <cstring>
#include <type_traits>

#include "item_id/storage.h"

namespace item_id {

// Slots are moved as bytes when the table grows or closes a gap.
static_assert(std::is_trivially_copyable_v<TableText>);

bool TableText::Assign(std::string_view text) {
  if (storage_ != nullptr && text.size() <= capacity_) {
    std::memmove(storage_, text.data(), text.size());
    size_ = text.size();
    return true;
  }
  TableText copy;
  if (!Copy(text, &copy)) return false;
  Release();
  *this = copy;
  return true;
}

bool TableText::Copy(std::string_view text, TableText* copy) {
  // One byte at least, so that an empty text has storage of its own too.
  const std::size_t capacity = text.size() > 0 ? text.size() : 1;
  char* const storage = static_cast<char*>(AllocateStorage(capacity));
  if (storage == nullptr) return false;
  if (!text.empty()) std::memcpy(storage, text.data(), text.size());
  copy->data_ = storage;
  copy->size_ = text.size();
  copy->storage_ = storage;
  copy->capacity_ = capacity;
  return true;
}

void TableText::Release() {
  ReleaseStorage(storage_);
  *this = TableText();
}

AbbrTable::~AbbrTable() { Clear(); }

void AbbrTable::AddConstant(std::string_view key, std::string_view abbr) {
  slots_[count_++] = Slot{KeySummary(key), {TableText::Constant(key), TableText::Constant(abbr)}};
}

bool AbbrTable::Set(std::string_view key, std::string_view abbr) {
  if (AbbrEntry* entry = Find(key)) return entry->abbr.Assign(abbr);
  Slot slot{KeySummary(key), {}};
  if (!TableText::Copy(key, &slot.entry.key)) return false;
  if (!TableText::Copy(abbr, &slot.entry.abbr) || !RoomForOneMore()) {
    slot.entry.key.Release();
    slot.entry.abbr.Release();
    return false;
  }
  slots_[count_++] = slot;
  return true;
}

bool AbbrTable::RoomForOneMore() {
  if (count_ < capacity_) return true;
  const std::size_t capacity = capacity_ + kGrowth;
  Slot* grown = nullptr;
  if (slots_ == inline_slots_) {
    grown = static_cast<Slot*>(AllocateStorage(capacity * sizeof(Slot)));
    if (grown != nullptr) std::memcpy(grown, slots_, count_ * sizeof(Slot));
  } else {
    grown = static_cast<Slot*>(ResizeStorage(slots_, capacity * sizeof(Slot)));
  }
  if (grown == nullptr) return false;
  slots_ = grown;
  capacity_ = capacity;
  return true;
}

bool AbbrTable::Remove(std::string_view key) {
  if (Find(key) == nullptr) return false;
  const auto index = static_cast<std::size_t>(cursor_);
  slots_[index].entry.key.Release();
  slots_[index].entry.abbr.Release();
  std::memmove(slots_ + index, slots_ + index + 1, (count_ - index - 1) * sizeof(Slot));
  --count_;
  return true;
}

AbbrEntry* AbbrTable::First() {
  if (count_ == 0) return nullptr;
  cursor_ = 0;
  return &slots_[0].entry;
}

AbbrEntry* AbbrTable::Next() {
  if (static_cast<std::size_t>(cursor_) + 1 >= count_) return nullptr;
  ++cursor_;
  return &slots_[static_cast<std::size_t>(cursor_)].entry;
}

void AbbrTable::Clear() {
  for (std::size_t i = 0; i < count_; ++i) {
    slots_[i].entry.key.Release();
    slots_[i].entry.abbr.Release();
  }
  if (slots_ != inline_slots_) ReleaseStorage(slots_);
  slots_ = inline_slots_;
  count_ = 0;
  capacity_ = kInitialCapacity;
  cursor_ = 0;
}

}  // namespace item_id
