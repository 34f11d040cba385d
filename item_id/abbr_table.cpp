#include "item_id/abbr_table.h"

namespace item_id {

AbbrTable::AbbrTable() { entries_.reserve(kInitialCapacity); }

AbbrTable::~AbbrTable() { Clear(); }

AbbrEntry* AbbrTable::Find(std::string_view key) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->key == key) {
      cursor_ = static_cast<std::int32_t>(i);
      return entries_[i].get();
    }
  }
  return nullptr;
}

void AbbrTable::Set(std::string_view key, std::string_view abbr) {
  if (AbbrEntry* entry = Find(key)) {
    entry->abbr.assign(abbr);
    return;
  }
  auto entry = std::make_unique<AbbrEntry>(AbbrEntry{std::string(key), std::string(abbr)});
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.capacity() + kGrowth);
  entries_.push_back(std::move(entry));
}

bool AbbrTable::Remove(std::string_view key) {
  if (Find(key) == nullptr) return false;
  entries_.erase(entries_.begin() + cursor_);
  return true;
}

AbbrEntry* AbbrTable::First() {
  if (entries_.empty()) return nullptr;
  cursor_ = 0;
  return entries_.front().get();
}

AbbrEntry* AbbrTable::Next() {
  if (static_cast<std::size_t>(cursor_) + 1 >= entries_.size()) return nullptr;
  ++cursor_;
  return entries_[static_cast<std::size_t>(cursor_)].get();
}

void AbbrTable::Clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  cursor_ = 0;
}

}  // namespace item_id
