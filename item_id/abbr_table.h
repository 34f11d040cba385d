// An ordered table of name/abbreviation pairs, the unit behind every
// abbreviation the player can edit.
//
// Entries keep insertion order and unique keys; keys match exactly and
// case-sensitively. The table has one cursor, so it carries one walk
// (First, then Next until it gives none) at a time: Find moves the cursor
// and Set/Remove shift positions, so nothing else may run on the table in
// the middle of a walk.
#ifndef ITEM_ID_ABBR_TABLE_H_
#define ITEM_ID_ABBR_TABLE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host_plugin/short_texts.h"

namespace item_id {

struct AbbrEntry {
  std::string key;   // the long name; never changed once the entry exists
  std::string abbr;  // what stands for the key; callers may replace it in place
};

class AbbrTable {
 public:
  static constexpr std::size_t kInitialCapacity = 20;
  static constexpr std::size_t kGrowth = 10;

  // An empty table with storage for kInitialCapacity entries; cursor 0.
  AbbrTable();
  ~AbbrTable();
  AbbrTable(const AbbrTable&) = delete;
  AbbrTable& operator=(const AbbrTable&) = delete;

  // Returns the entry whose key equals `key`, or nullptr. On a hit the cursor
  // becomes the entry's index; a miss leaves the cursor alone. Inline: the
  // setters and the brief look up every word and label with it.
  AbbrEntry* Find(std::string_view key) {
    const std::uint64_t summary = KeySummary(key);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      // Equal summaries mean equal lengths, so the bytes are compared only
      // then.
      if (slots_[i].key_summary == summary &&
          host_plugin::SameBytes(slots_[i].entry->key.data(), key.data(), key.size())) {
        cursor_ = static_cast<std::int32_t>(i);
        return slots_[i].entry.get();
      }
    }
    return nullptr;
  }

  // Gives the entry with `key` a copy of `abbr`, keeping its place; a key the
  // table lacks is appended at the end with copies of both texts. The cursor
  // is moved only by the Find inside.
  void Set(std::string_view key, std::string_view abbr);

  // Removes and destroys the entry with `key`; the entries behind it move up
  // one place. Returns false, changing nothing, when no key equals `key`. On
  // a hit the cursor keeps the removed entry's index. Storage is not given
  // back.
  bool Remove(std::string_view key);

  // Returns entry 0 and sets the cursor to 0; nullptr (cursor untouched) for
  // an empty table.
  AbbrEntry* First();

  // Returns the entry after the cursor and moves the cursor onto it; nullptr
  // (cursor untouched) once the cursor is on the last entry.
  AbbrEntry* Next();

  // Destroys every entry and releases the storage; count and cursor 0.
  void Clear();

  // Returned entries belong to the table and stay valid until they are
  // removed or the table is cleared.
  std::int32_t count() const { return static_cast<std::int32_t>(slots_.size()); }
  std::int32_t cursor() const { return cursor_; }
  std::size_t capacity() const { return slots_.capacity(); }

 private:
  // The key's length and its first and last bytes in one word: two keys
  // with different summaries differ. The empty key's summary is 0, which no
  // other key has.
  static std::uint64_t KeySummary(std::string_view key) {
    if (key.empty()) return 0;
    return std::uint64_t{key.size()} << 16 |
           std::uint64_t{static_cast<unsigned char>(key.front())} << 8 |
           std::uint64_t{static_cast<unsigned char>(key.back())};
  }

  // An entry and the summary of its key. Find compares the summaries
  // first, so most keys are passed over without reading their bytes. Each
  // entry lives in its own allocation so that pointers handed out stay
  // valid while the table grows or closes a gap.
  struct Slot {
    std::uint64_t key_summary;
    std::unique_ptr<AbbrEntry> entry;
  };

  std::vector<Slot> slots_;
  std::int32_t cursor_ = 0;
};

}  // namespace item_id

#endif  // ITEM_ID_ABBR_TABLE_H_
