// An ordered table of name/abbreviation pairs, the unit behind every
// abbreviation the player can edit.
//
// Entries keep insertion order and unique keys; keys match exactly and
// case-sensitively. The table has one cursor, so it carries one walk
// (First, then Next until it gives none) at a time: Find moves the cursor
// and Set/Remove shift positions, so nothing else may run on the table in
// the middle of a walk.
//
// Storage: room for kInitialCapacity entries lives inside the table, and
// texts the table was built with (AddConstant) stay where they are, so a
// table of defaults takes no storage at all. What an edit needs beyond that
// comes from item_id/storage.h; an edit that cannot have it changes nothing.
#ifndef ITEM_ID_ABBR_TABLE_H_
#define ITEM_ID_ABBR_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host_plugin/short_texts.h"

namespace item_id {

// A key or an abbreviation in a table: constant text that outlives the
// table, or a copy in storage of its own. It is plain data; its table gives
// its storage back.
class TableText {
 public:
  constexpr TableText() = default;
  // A text that stays where it is. REQUIRES: `text` outlives the table.
  static constexpr TableText Constant(std::string_view text) {
    TableText constant;
    constant.data_ = text.data();
    constant.size_ = text.size();
    return constant;
  }

  std::string_view view() const { return std::string_view(data_, size_); }
  operator std::string_view() const { return view(); }
  std::size_t size() const { return size_; }
  friend bool operator==(const TableText& text, std::string_view other) {
    return text.view() == other;
  }

 private:
  friend class AbbrTable;

  // Becomes a copy of `text` (which may be a view of this text), in the
  // storage it holds where that is large enough. Returns false, changing
  // nothing, when storage cannot be had.
  bool Assign(std::string_view text);
  // Makes a copy of `text` in storage of its own into `*copy`. Returns
  // false, leaving `*copy` alone, when storage cannot be had.
  static bool Copy(std::string_view text, TableText* copy);
  // Gives back the storage it holds; the text is then empty.
  void Release();

  const char* data_ = "";
  std::size_t size_ = 0;
  // The text's own storage and its size; null for a constant text.
  char* storage_ = nullptr;
  std::size_t capacity_ = 0;
};

struct AbbrEntry {
  TableText key;   // the long name; never changed once the entry exists
  TableText abbr;  // what stands for the key; changed through SetAbbr
};

class AbbrTable {
 public:
  static constexpr std::size_t kInitialCapacity = 20;
  static constexpr std::size_t kGrowth = 10;

  // An empty table with room for kInitialCapacity entries; cursor 0.
  AbbrTable() = default;
  ~AbbrTable();
  AbbrTable(const AbbrTable&) = delete;
  AbbrTable& operator=(const AbbrTable&) = delete;

  // Returns the entry whose key equals `key`, or nullptr. On a hit the cursor
  // becomes the entry's index; a miss leaves the cursor alone. Inline: the
  // setters and the brief look up every word and label with it.
  AbbrEntry* Find(std::string_view key) {
    // Most words a list holds have no key of their length.
    if ((key_lengths_ & LengthBit(key.size())) == 0) return nullptr;
    const std::uint32_t summary = KeySummary(key);
    // The summary after the last entry ends every scan, so the scan tests
    // no index: it stops at an entry whose summary is the key's, or there.
    summaries_[count_] = summary;
    for (std::size_t i = 0;; ++i) {
      while (summaries_[i] != summary) ++i;
      if (i == count_) return nullptr;
      // Equal summaries mean equal lengths but for keys 64 KiB apart, so
      // the lengths are compared, and the bytes, only then.
      const TableText& candidate = entries_[i].key;
      if (candidate.size() == key.size() &&
          host_plugin::SameBytes(candidate.view().data(), key.data(), key.size())) {
        cursor_ = static_cast<std::int32_t>(i);
        return &entries_[i];
      }
    }
  }

  // Appends the pair as it stands, taking no storage: the texts stay where
  // they are. For a table's contents when it is made. REQUIRES: the table
  // lacks `key`, has fewer than kInitialCapacity entries, and both texts
  // outlive it.
  void AddConstant(std::string_view key, std::string_view abbr);

  // Gives the entry with `key` a copy of `abbr`, keeping its place; a key the
  // table lacks is appended at the end with copies of both texts. Returns
  // false, changing nothing, when storage cannot be had. The cursor is
  // moved only by the Find inside.
  [[nodiscard]] bool Set(std::string_view key, std::string_view abbr);

  // Gives `entry`, one of this table's, a copy of `abbr`. Returns false,
  // changing nothing, when storage cannot be had.
  [[nodiscard]] bool SetAbbr(AbbrEntry& entry, std::string_view abbr) {
    return entry.abbr.Assign(abbr);
  }

  // Removes the entry with `key`; the entries behind it move up one place.
  // Returns false, changing nothing, when no key equals `key`. On a hit the
  // cursor keeps the removed entry's index. The room for entries is not
  // given back.
  bool Remove(std::string_view key);

  // Returns entry 0 and sets the cursor to 0; nullptr (cursor untouched) for
  // an empty table.
  AbbrEntry* First();

  // Returns the entry after the cursor and moves the cursor onto it; nullptr
  // (cursor untouched) once the cursor is on the last entry.
  AbbrEntry* Next();

  // Removes every entry and gives back all storage; count and cursor 0.
  void Clear();

  // Returned entries belong to the table and stay where they are until the
  // next Set, Remove or Clear.
  std::int32_t count() const { return static_cast<std::int32_t>(count_); }
  std::int32_t cursor() const { return cursor_; }
  std::size_t capacity() const { return capacity_; }

 private:
  // The key's length (its low 16 bits) and its first and last bytes in one
  // 32-bit word, which a 32-bit build compares in one instruction: two keys
  // with different summaries differ.
  static std::uint32_t KeySummary(std::string_view key) {
    if (key.empty()) return 0;
    return static_cast<std::uint32_t>(key.size() & 0xFFFF) << 16 |
           std::uint32_t{static_cast<unsigned char>(key.front())} << 8 |
           std::uint32_t{static_cast<unsigned char>(key.back())};
  }

  // The bit of key_lengths_ for a key of `size` bytes, in 32 bits: the
  // 32-bit build tests them in one instruction, as the 64-bit one does.
  static std::uint32_t LengthBit(std::size_t size) {
    return std::uint32_t{1} << (size < 31 ? size : 31);
  }

  // Makes room for one more entry. Returns false, changing nothing, when
  // storage cannot be had.
  bool RoomForOneMore();

  // The entries, and the summaries of their keys in an array of their own,
  // which Find scans: most keys are passed over without reading their
  // bytes. The summaries have one place more than the entries, for Find's
  // end mark. Both live inside the table until it outgrows them.
  AbbrEntry inline_entries_[kInitialCapacity] = {};
  std::uint32_t inline_summaries_[kInitialCapacity + 1] = {};
  AbbrEntry* entries_ = inline_entries_;
  std::uint32_t* summaries_ = inline_summaries_;
  std::size_t count_ = 0;
  std::size_t capacity_ = kInitialCapacity;
  std::int32_t cursor_ = 0;
  // Bit n is set iff a key has n bytes (bit 31: 31 or more), so that Find
  // passes over a word of no key's length at once.
  std::uint32_t key_lengths_ = 0;
};

}  // namespace item_id

#endif  // ITEM_ID_ABBR_TABLE_H_
