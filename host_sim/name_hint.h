// "Did you mean ...?" for a library or export name that is not known.
#ifndef HOST_SIM_NAME_HINT_H_
#define HOST_SIM_NAME_HINT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host_sim {

// Returns the name in `known` closest to `typed`, or nullopt when none is
// close. Distance counts the single-byte insertions, deletions, changes and
// swaps of neighbours that turn one into the other, ASCII letters compared
// without regard to case; a name is close within 1 + size/4 of them, at
// most 3 ("Hlp" -> "Help", "itemname" -> "ItemName", "ItemNmae" ->
// "ItemName"). Of equally close names the first in `known` wins. A name
// equal to `typed` is never given.
std::optional<std::string> ClosestName(std::string_view typed,
                                       const std::vector<std::string>& known);

// Returns `text` with ASCII "A"-"Z" lowered; every other byte stays.
std::string AsciiLower(std::string_view text);

}  // namespace host_sim

#endif  // HOST_SIM_NAME_HINT_H_
