// What the four tables hold when the library loads: the game's long names
// and their abbreviations, in table order. The benchmarks take them from
// here too, so that their generated items hit the tables the plug-in has.
#ifndef ITEM_ID_DEFAULT_TABLES_H_
#define ITEM_ID_DEFAULT_TABLES_H_

#include <string_view>

namespace item_id {

struct DefaultEntry {
  std::string_view key;
  std::string_view abbr;
};

inline constexpr DefaultEntry kDefaultLabels[] = {
    {"Level", "Lev"}, {"Location", "Loc"}, {"Condition", "Cond"}, {"Armor Class", "Ac"}};

inline constexpr DefaultEntry kDefaultEffects[] = {
    {"ANTI-GOOD", "AG"},  {"ANTI-EVIL", "AE"},  {"ANTI-NEUTRAL", "AN"}, {"SMITE-GOOD", "SG"},
    {"SMITE-EVIL", "SE"}, {"INVISIBLE", "INV"}, {"NO_RENT", "!RENT"}};

inline constexpr DefaultEntry kDefaultAffects[] = {{"SAVING_SPELL", "ss"}, {"ARMOR", "arm"},
                                                   {"HIT_POINTS", "hp"},   {"DAMROLL", "dam"},
                                                   {"HITROLL", "hit"},     {"SAVING_BREATH", "sb"}};

inline constexpr DefaultEntry kDefaultAttributes[] = {{"ANTI_WARRIOR", "!W"},
                                                      {"ANTI_THIEF", "!T"},
                                                      {"ANTI_CLERIC", "!C"},
                                                      {"ANTI_MAGE", "!M"},
                                                      {"TWO_HANDED", "2H"}};

}  // namespace item_id

#endif  // ITEM_ID_DEFAULT_TABLES_H_
