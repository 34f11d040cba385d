// The identify cycle that the speed figures time, and its baseline. The
// Google Benchmark figures, the instruction count and the DLL timing all run
// this one cycle, so their ratios compare the same work.
#ifndef BENCH_IDENTIFY_CYCLE_H_
#define BENCH_IDENTIFY_CYCLE_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "judge/runed_longsword.h"

namespace bench {

using judge::ExportCall;

// The command that the cycle's ItemBrief says the brief with.
inline constexpr std::string_view kCycleCommand = "say ";

// The runed longsword as the host scripts feed it in: ItemClear, one setter
// per captured property, then ItemBrief {say }.
inline constexpr auto kIdentifyCycle = [] {
  std::array<ExportCall, std::size(judge::kRunedLongswordSetters) + 2> cycle{};
  cycle.front() = {"ItemClear", ""};
  std::copy(std::begin(judge::kRunedLongswordSetters), std::end(judge::kRunedLongswordSetters),
            cycle.begin() + 1);
  cycle.back() = {"ItemBrief", kCycleCommand.data()};
  return cycle;
}();

// The reply of the cycle's last call: the command, then the brief.
inline constexpr auto kCycleReplyBytes = [] {
  std::array<char, kCycleCommand.size() + judge::kRunedLongswordBrief.size()> bytes{};
  std::copy(kCycleCommand.begin(), kCycleCommand.end(), bytes.begin());
  std::copy(judge::kRunedLongswordBrief.begin(), judge::kRunedLongswordBrief.end(),
            bytes.begin() + kCycleCommand.size());
  return bytes;
}();
inline constexpr std::string_view kCycleReply(kCycleReplyBytes.data(), kCycleReplyBytes.size());

// The runed longsword's fields already split, as a baseline gets them, and
// the command.
struct SplitFields : judge::RunedLongswordFields {
  const char* command = kCycleCommand.data();
};

// The split fields, read through a pointer the compiler cannot see through,
// so that no baseline has its format folded into constants.
const SplitFields& OpaqueSplitFields();

// Writes kCycleReply into `reply` (room for `capacity` bytes) with
// one call of `print`, a function of snprintf's shape, from the split
// fields. Returns what `print` returns.
template <typename Print>
int BriefByPrint(Print print, char* reply, std::size_t capacity) {
  const SplitFields& f = OpaqueSplitFields();
  return print(reply, capacity, "%s%s: Lev(%s) Loc(%s) Ac(%s) %sd%s %s(%s) %s(%s) %s %s Cond(%s)",
               f.command, f.name, f.level, f.locations, f.acap, f.dice_count, f.dice_sides,
               f.affect_name1, f.affect_mod1, f.affect_name2, f.affect_mod2, f.attributes,
               f.effects, f.condition);
}

// The cycle's baseline: BriefByPrint with the C library's snprintf.
int BriefBySnprintf(char* reply, std::size_t capacity);

}  // namespace bench

#endif  // BENCH_IDENTIFY_CYCLE_H_
