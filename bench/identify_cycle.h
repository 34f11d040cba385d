// The identify cycle that the speed figures time, and its baseline. The
// Google Benchmark figures, the instruction count and the DLL timing all run
// this one cycle, so their ratios compare the same work.
#ifndef BENCH_IDENTIFY_CYCLE_H_
#define BENCH_IDENTIFY_CYCLE_H_

#include <cstddef>
#include <string_view>

namespace bench {

// One export call as the host scripts make it: the export's name and its args.
struct ExportCall {
  const char* export_name;
  const char* args;
};

// The runed longsword as the host scripts feed it in: ItemClear, one setter
// per captured property, then ItemBrief {say }.
inline constexpr ExportCall kIdentifyCycle[] = {
    {"ItemClear", ""},
    {"ItemName", "a runed longsword"},
    {"ItemLevel", "25"},
    {"ItemLocations", "take wield"},
    {"ItemAcap", "2"},
    {"ItemDice", "3d6"},
    {"ItemAffect", "HITROLL,2"},
    {"ItemAffect", "DAMROLL,3"},
    {"ItemAttributes", "ANTI_THIEF TWO_HANDED"},
    {"ItemEffects", "ANTI-GOOD INVISIBLE"},
    {"ItemCondition", "excellent"},
    {"ItemType", "WEAPON"},
    {"ItemValue", "850"},
    {"ItemWeight", "12"},
    {"ItemBrief", "say "},
};

// The reply of the cycle's last call.
inline constexpr std::string_view kRunedLongswordBrief =
    "say a runed longsword: Lev(25) Loc(take wield) Ac(2) 3d6 hit(2) dam(3) !T 2H AG INV "
    "Cond(excellent)";

// The runed longsword's fields already split, as a baseline gets them.
struct SplitFields {
  const char* command = "say ";
  const char* name = "a runed longsword";
  const char* level = "25";
  const char* locations = "take wield";
  const char* acap = "2";
  const char* dice_count = "3";
  const char* dice_sides = "6";
  const char* affect_name1 = "hit";
  const char* affect_mod1 = "2";
  const char* affect_name2 = "dam";
  const char* affect_mod2 = "3";
  const char* attributes = "!T 2H";
  const char* effects = "AG INV";
  const char* condition = "excellent";
  const char* value = "850";
  const char* weight = "12";
};

// The split fields, read through a pointer the compiler cannot see through,
// so that no baseline has its format folded into constants.
const SplitFields& OpaqueSplitFields();

// Writes kRunedLongswordBrief into `reply` (room for `capacity` bytes) with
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
