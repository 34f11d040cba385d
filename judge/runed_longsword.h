// The runed longsword, the weapon that the tests and the benchmarks
// identify: the setter calls that capture it, the fields they store, and its
// ID string. Constants alone, so that the benchmarks, which are built
// without the tests' support code, take it from here as the tests do.
#ifndef JUDGE_RUNED_LONGSWORD_H_
#define JUDGE_RUNED_LONGSWORD_H_

#include <string_view>

namespace judge {

// One export call as the host scripts make it: the export's name and its args.
struct ExportCall {
  const char* export_name;
  const char* args;
};

// The setter calls that capture it after ItemClear, one per property of the
// identification.
inline constexpr ExportCall kRunedLongswordSetters[] = {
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
};

// The fields as those calls store them: the dice split, each affect as the
// affects table's abbreviation and its modifier, the word lists through the
// default tables.
struct RunedLongswordFields {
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
  const char* type = "WEAPON";
  const char* value = "850";
  const char* weight = "12";
};

// Its ID string in the brief layout, without a command before it.
inline constexpr std::string_view kRunedLongswordBrief =
    "a runed longsword: Lev(25) Loc(take wield) Ac(2) 3d6 hit(2) dam(3) !T 2H AG INV "
    "Cond(excellent)";

}  // namespace judge

#endif  // JUDGE_RUNED_LONGSWORD_H_
