/*
 * Edits an insertion-ordered table of key and abbreviation texts and manages the storage behind
 * it. Each edit goes through Find, which leaves the position in cursor_, and must keep three
 * things in step: the entries, the parallel summaries and the key_lengths_ filter that lets Find
 * reject a word early. New storage is obtained before old state is given up, so a failed edit
 * leaves the table as it was.
 */
#include "item_id/abbr_table.h"

#include <cstring>
#include <type_traits>

#include "item_id/storage.h"

namespace item_id {

// Entries are moved as bytes when the table grows or closes a gap.
static_assert(std::is_trivially_copyable_v<TableText>);

bool TableText::Assign(std::string_view text) {
  if (storage_ != nullptr && text.size() <= capacity_) {
    // memmove, because `text` may overlap this storage. data_ already points here, so only the
    // size changes.
    std::memmove(storage_, text.data(), text.size());
    size_ = text.size();
    return true;
  }
  // The copy is finished before the old storage goes, since `text` may be a view into it.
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
  summaries_[count_] = KeySummary(key);
  key_lengths_ |= LengthBit(key.size());
  entries_[count_++] = {TableText::Constant(key), TableText::Constant(abbr)};
}

bool AbbrTable::Set(std::string_view key, std::string_view abbr) {
  if (AbbrEntry* entry = Find(key)) return entry->abbr.Assign(abbr);
  AbbrEntry entry;
  if (!TableText::Copy(key, &entry.key)) return false;
  // The new entry is not in the table yet, so Clear would never reach its copies; they are given
  // back here.
  if (!TableText::Copy(abbr, &entry.abbr) || !RoomForOneMore()) {
    entry.key.Release();
    entry.abbr.Release();
    return false;
  }
  summaries_[count_] = KeySummary(key);
  key_lengths_ |= LengthBit(key.size());
  entries_[count_++] = entry;
  return true;
}

// Heap storage holds the entries and, right behind them, the summaries, in
// one block.
bool AbbrTable::RoomForOneMore() {
  if (count_ < capacity_) return true;
  const std::size_t capacity = capacity_ + kGrowth;
  const std::size_t entry_bytes = capacity * sizeof(AbbrEntry);
  static_assert(sizeof(AbbrEntry) % alignof(std::uint32_t) == 0);
  char* const block =
      static_cast<char*>(AllocateStorage(entry_bytes + (capacity + 1) * sizeof(std::uint32_t)));
  if (block == nullptr) return false;
  auto* const entries = reinterpret_cast<AbbrEntry*>(block);
  auto* const summaries = reinterpret_cast<std::uint32_t*>(block + entry_bytes);
  std::memcpy(entries, entries_, count_ * sizeof(AbbrEntry));
  // The end mark is not copied, because Find writes it afresh before each scan. The first growth
  // takes 20 entries to 30, with 31 summaries.
  std::memcpy(summaries, summaries_, count_ * sizeof(std::uint32_t));
  if (entries_ != inline_entries_) ReleaseStorage(entries_);
  entries_ = entries;
  summaries_ = summaries;
  capacity_ = capacity;
  return true;
}

bool AbbrTable::Remove(std::string_view key) {
  if (Find(key) == nullptr) return false;
  // The Find above has just set cursor_ to the matching entry.
  const auto index = static_cast<std::size_t>(cursor_);
  entries_[index].key.Release();
  entries_[index].abbr.Release();
  const std::size_t behind = count_ - index - 1;
  std::memmove(entries_ + index, entries_ + index + 1, behind * sizeof(AbbrEntry));
  std::memmove(summaries_ + index, summaries_ + index + 1, behind * sizeof(std::uint32_t));
  --count_;
  // Other keys may share the removed key's length, so its bit cannot simply be cleared; the filter
  // is rebuilt from the remaining keys.
  key_lengths_ = 0;
  for (std::size_t i = 0; i < count_; ++i) key_lengths_ |= LengthBit(entries_[i].key.size());
  return true;
}

AbbrEntry* AbbrTable::First() {
  if (count_ == 0) return nullptr;
  cursor_ = 0;
  return &entries_[0];
}

AbbrEntry* AbbrTable::Next() {
  // With 3 entries and the cursor at 2, 2 + 1 >= 3 ends the walk.
  if (static_cast<std::size_t>(cursor_) + 1 >= count_) return nullptr;
  ++cursor_;
  return &entries_[static_cast<std::size_t>(cursor_)];
}

void AbbrTable::Clear() {
  for (std::size_t i = 0; i < count_; ++i) {
    entries_[i].key.Release();
    entries_[i].abbr.Release();
  }
  // This one release also covers the summaries, which share the block.
  if (entries_ != inline_entries_) ReleaseStorage(entries_);
  entries_ = inline_entries_;
  summaries_ = inline_summaries_;
  count_ = 0;
  capacity_ = kInitialCapacity;
  cursor_ = 0;
  key_lengths_ = 0;
}

}  // namespace item_id
