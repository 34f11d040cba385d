#include "item_id/id_state.h"

#include <utility>

namespace item_id {
namespace {

struct DefaultPair {
  std::string_view key;
  std::string_view abbr;
};

constexpr DefaultPair kAbbrTypeDefaults[] = {
    {"Level", "Lev"}, {"Location", "Loc"}, {"Condition", "Cond"}, {"Armor Class", "Ac"}};

constexpr DefaultPair kEffectDefaults[] = {
    {"ANTI-GOOD", "AG"},  {"ANTI-EVIL", "AE"},  {"ANTI-NEUTRAL", "AN"}, {"SMITE-GOOD", "SG"},
    {"SMITE-EVIL", "SE"}, {"INVISIBLE", "INV"}, {"NO_RENT", "!RENT"}};

constexpr DefaultPair kAffectDefaults[] = {{"SAVING_SPELL", "ss"}, {"ARMOR", "arm"},
                                           {"HIT_POINTS", "hp"},   {"DAMROLL", "dam"},
                                           {"HITROLL", "hit"},     {"SAVING_BREATH", "sb"}};

constexpr DefaultPair kAttributeDefaults[] = {{"ANTI_WARRIOR", "!W"},
                                              {"ANTI_THIEF", "!T"},
                                              {"ANTI_CLERIC", "!C"},
                                              {"ANTI_MAGE", "!M"},
                                              {"TWO_HANDED", "2H"}};

template <std::size_t N>
void Fill(AbbrTable& table, const DefaultPair (&pairs)[N]) {
  static_assert(N <= AbbrTable::kInitialCapacity, "the defaults fit the table's own room");
  for (const DefaultPair& pair : pairs) table.AddConstant(pair.key, pair.abbr);
}

// A namespace-scope object, not a function-local static: it exists from the
// moment the library is loaded and goes at unload. Its creation takes no
// storage, so it cannot fail.
IdState loaded_state;

}  // namespace

IdState::IdState() {
  Fill(abbrTypeTable, kAbbrTypeDefaults);
  Fill(effectTable, kEffectDefaults);
  Fill(affectTable, kAffectDefaults);
  Fill(attributeTable, kAttributeDefaults);
}

void ClearItem(IdState& state) {
  // One store for each field, with no loop: this runs for every item.
  [&state]<std::size_t... kField>(std::index_sequence<kField...>) {
    (state.fields[kField].clear(), ...);
  }
  (std::make_index_sequence<kItemFieldCount>{});
}

IdState& LoadedState() noexcept { return loaded_state; }

}  // namespace item_id
