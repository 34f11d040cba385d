#include "item_id/loaded_state.h"

namespace item_id {
namespace {

// A namespace-scope object, not a function-local static: it must exist from
// the moment the library is loaded, and go at unload.
IdState loaded_state;

}  // namespace

IdState& LoadedState() { return loaded_state; }

}  // namespace item_id
