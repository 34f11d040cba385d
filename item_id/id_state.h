// The one item Brevoid holds, its four abbreviation tables and the brief ID
// string built last.
#ifndef ITEM_ID_ID_STATE_H_
#define ITEM_ID_ID_STATE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "item_id/abbr_table.h"

namespace host_plugin {
class ReplyWriter;
}  // namespace host_plugin

namespace item_id {

// The twenty item properties. Each one's value is the position of its format
// token letter in kItemFieldLetters.
enum class ItemField : std::size_t {
  kAttributes,      // a
  kAcap,            // A
  kCondition,       // c
  kDiceCount,       // d
  kEffects,         // e
  kAffectName1,     // f
  kAffectName2,     // F
  kLevel,           // l
  kLocations,       // L
  kName,            // n
  kType,            // t
  kValue,           // v
  kWeight,          // w
  kAffectMod1,      // m
  kAffectMod2,      // M
  kDiceSides,       // D
  kSpellNames,      // s
  kSpellLevel,      // S
  kChargesCurrent,  // h
  kChargesMax,      // H
};

inline constexpr std::string_view kItemFieldLetters = "aAcdefFlLntvwmMDsShH";
inline constexpr std::size_t kItemFieldCount = kItemFieldLetters.size();

class IdState {
 public:
  // Four tables with their default contents, twenty empty fields, an empty
  // brief.
  IdState();
  IdState(const IdState&) = delete;
  IdState& operator=(const IdState&) = delete;

  const std::string& field(ItemField f) const { return fields[static_cast<std::size_t>(f)]; }
  std::string& field(ItemField f) { return fields[static_cast<std::size_t>(f)]; }

  // ItemClear: empties all twenty fields; the tables and brief keep theirs.
  void ClearItem();

  // The field becomes an exact copy of `text`.
  void SetPlain(ItemField f, std::string_view text);

  // ItemLocations: a copy of `text`, trailing white space removed,
  // lower-cased.
  void SetLocations(std::string_view text);

  // ItemDice: split at the first lower-case 'd' into count and sides; with
  // no 'd' the count is the whole text and the sides are empty.
  void SetDice(std::string_view text);

  // ItemCharges: split at the first comma into current and maximum; with no
  // comma both become the whole text.
  void SetCharges(std::string_view text);

  // ItemAffect, "NAME,MOD": the name is translated through affectTable, or
  // lower-cased when the table lacks it, and stored with the modifier in
  // slot one while affectName1 is empty, else in slot two. Without a comma
  // nothing changes.
  void SetAffect(std::string_view text);

  // ItemAttributes / ItemEffects: `text` split into words at spaces, each
  // word but "NoBits" translated through `table` where it is a key, joined
  // with one space, trailing white space removed.
  void SetWordList(ItemField f, AbbrTable& table, std::string_view text);

  // ItemBrief's string: replaces the whole of `brief` with the item's name,
  // ":" and the labelled pieces behind it, each with its own leading space.
  // The four labels are looked up in abbrTypeTable at every call (moving its
  // cursor); field texts go in host-safe, labels and fixed pieces as they
  // are. Reuses brief's storage, so a warm call allocates nothing. Changes
  // no field.
  void BuildBrief();

  // ItemCustom's string: replaces the text of `out` with `format`, each
  // %-token replaced by its field's host-safe text and each empty token's
  // word taken out, the output limit tested before each step, trailing
  // spaces trimmed (never the first character). Once `out` is full the text
  // ends there and is trimmed as it stands. Reads only the fields; changes
  // nothing in the state. REQUIRES: `out` is not full.
  void FormatCustom(std::string_view format, host_plugin::ReplyWriter& out) const;

  // Members in the order they are created; they are destroyed in reverse.
  AbbrTable affectTable;
  AbbrTable attributeTable;
  AbbrTable effectTable;
  AbbrTable abbrTypeTable;
  std::array<std::string, kItemFieldCount> fields;
  std::string brief;
};

}  // namespace item_id

#endif  // ITEM_ID_ID_STATE_H_
