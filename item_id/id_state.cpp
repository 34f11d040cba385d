#include "item_id/id_state.h"

#include <utility>

#include "item_id/default_tables.h"

namespace item_id {
namespace {

template <std::size_t N>
void Fill(AbbrTable& table, const DefaultEntry (&entries)[N]) {
  static_assert(N <= AbbrTable::kInitialCapacity, "the defaults fit the table's own room");
  for (const DefaultEntry& entry : entries) table.AddConstant(entry.key, entry.abbr);
}

// A namespace-scope object, not a function-local static: it exists from the
// moment the library is loaded and goes at unload. Its creation takes no
// storage, so it cannot fail.
IdState loaded_state;

}  // namespace

IdState::IdState() {
  Fill(abbrTypeTable, kDefaultLabels);
  Fill(effectTable, kDefaultEffects);
  Fill(affectTable, kDefaultAffects);
  Fill(attributeTable, kDefaultAttributes);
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
