#include "item_id/abbr_table.h"

#include "host_plugin/short_texts.h"

namespace item_id {
namespace {

// The key's length and its first and last bytes in one word: two keys with
// different summaries differ. The empty key's summary is 0, which no other
// key has.
std::uint64_t KeySummary(std::string_view key) {
  if (key.empty()) return 0;
  return std::uint64_t{key.size()} << 16 |
         std::uint64_t{static_cast<unsigned char>(key.front())} << 8 |
         std::uint64_t{static_cast<unsigned char>(key.back())};
}

}  // namespace

AbbrTable::AbbrTable() { slots_.reserve(kInitialCapacity); }

AbbrTable::~AbbrTable() { Clear(); }

AbbrEntry* AbbrTable::Find(std::string_view key) {
  const std::uint64_t summary = KeySummary(key);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Equal summaries mean equal lengths, so the bytes are compared
    // only then.
    if (slots_[i].key_summary == summary &&
        host_plugin::SameBytes(slots_[i].entry->key.data(), key.data(), key.size())) {
      cursor_ = static_cast<std::int32_t>(i);
      return slots_[i].entry.get();
    }
  }
  return nullptr;
}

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
