#include "item_id/abbr_table.h"

namespace item_id {

AbbrTable::AbbrTable() { slots_.reserve(kInitialCapacity); }

AbbrTable::~AbbrTable() { Clear(); }

void AbbrTable::Set(std::string_view key, std::string_view abbr) {
  if (AbbrEntry* entry = Find(key)) {
    entry->abbr.assign(abbr);
    return;
  }
  Slot slot{KeySummary(key),
            std::make_unique<AbbrEntry>(AbbrEntry{std::string(key), std::string(abbr)})};
  if (slots_.size() == slots_.capacity()) slots_.reserve(slots_.capacity() + kGrowth);
  slots_.push_back(std::move(slot));
}

bool AbbrTable::Remove(std::string_view key) {
  if (Find(key) == nullptr) return false;
  slots_.erase(slots_.begin() + cursor_);
  return true;
}

AbbrEntry* AbbrTable::First() {
  if (slots_.empty()) return nullptr;
  cursor_ = 0;
  return slots_.front().entry.get();
}

AbbrEntry* AbbrTable::Next() {
  if (static_cast<std::size_t>(cursor_) + 1 >= slots_.size()) return nullptr;
  ++cursor_;
  return slots_[static_cast<std::size_t>(cursor_)].entry.get();
}

void AbbrTable::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  cursor_ = 0;
}

}  // namespace item_id
