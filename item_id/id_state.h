// The one item Brevoid holds, its four abbreviation tables and the brief ID
// string built last: the data every operation (item_setters.h,
// brief_builder.h, custom_formatter.h, table_commands.h) works on, its
// creation and its clearing.
#ifndef ITEM_ID_ID_STATE_H_
#define ITEM_ID_ID_STATE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "item_id/abbr_table.h"
#include "item_id/inline_text.h"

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

// The item's data. Created with the four tables' default contents, twenty
// empty fields and an empty brief, which takes no storage (the defaults are
// constant texts the tables hold as they are), so creating it never fails.
struct IdState {
  IdState();
  IdState(const IdState&) = delete;
  IdState& operator=(const IdState&) = delete;

  const InlineText& field(ItemField f) const { return fields[static_cast<std::size_t>(f)]; }
  InlineText& field(ItemField f) { return fields[static_cast<std::size_t>(f)]; }

  // Members in the order they are created; they are destroyed in reverse.
  AbbrTable affectTable;
  AbbrTable attributeTable;
  AbbrTable effectTable;
  AbbrTable abbrTypeTable;
  std::array<InlineText, kItemFieldCount> fields;
  // The brief ID string built last (brief_builder.h), in host-safe form.
  InlineText brief;
};

// ItemClear: empties all twenty fields; the tables and brief keep theirs.
void ClearItem(IdState& state);

// The library's one IdState. It is created when the library is loaded,
// before any export can run, and destroyed when the library is unloaded.
IdState& LoadedState() noexcept;

}  // namespace item_id

#endif  // ITEM_ID_ID_STATE_H_
