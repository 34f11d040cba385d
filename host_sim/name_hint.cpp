#include "host_sim/name_hint.h"

#include <algorithm>
#include <cstddef>

namespace host_sim {
namespace {

// Optimal string alignment distance between two already lowered names.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows: the one before the previous (for swaps), the previous, this.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<std::string> ClosestName(std::string_view typed,
                                       const std::vector<std::string>& known) {
  const std::string lowered = AsciiLower(typed);
  std::size_t best = std::min<std::size_t>(1 + typed.size() / 4, 3) + 1;
  std::optional<std::string> closest;
  for (const std::string& name : known) {
    if (name == typed) continue;
    // The distance is at least the difference of the lengths: a name that
    // far off cannot be the closest, and its table is never worked out.
    const std::size_t length_gap =
        name.size() > typed.size() ? name.size() - typed.size() : typed.size() - name.size();
    if (length_gap >= best) continue;
    const std::size_t distance = EditDistance(lowered, AsciiLower(name));
    if (distance < best) {
      best = distance;
      closest = name;
    }
  }
  return closest;
}

}  // namespace host_sim
