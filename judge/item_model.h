// The item's fields as the setters store them, as the guide states their
// rules, written apart from the plug-in's code with plain strings: what
// the benchmarks' generated items and the tests' random ones are held to.
// Free of any test framework.
#ifndef JUDGE_ITEM_MODEL_H_
#define JUDGE_ITEM_MODEL_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "judge/id_string_model.h"

namespace judge {

// A table the setters translate through: key and abbreviation, in order.
using ModelTable = std::vector<std::pair<std::string, std::string>>;

struct ModelTables {
  ModelTable affects;
  ModelTable attributes;
  ModelTable effects;
};

// The abbreviation of `key` in `table`, or nullptr.
const std::string* FindInModel(const ModelTable& table, std::string_view key);

// Stores `args` into `fields` the way the setter `export_name` does
// (ItemClear empties every field), translating through `tables`. Returns
// false, changing nothing, for an export that is no setter.
//
// ItemLocations keeps `args` without its trailing white space, A-Z lowered;
// ItemDice splits at the first 'd', ItemCharges at the first ',' (none: the
// whole text in both fields); ItemAffect splits at the first ',' (none: no
// change), its name the table's abbreviation or, when the table lacks it,
// lowered, in the first slot while the first name is empty and in the
// second otherwise; ItemAttributes and ItemEffects take the words between
// runs of spaces, drop each word "NoBits", put each word's abbreviation in
// its place where the table has one, one space after each, and drop the
// trailing white space; every other setter stores `args` as it is.
bool StoreSetter(ModelFields& fields, std::string_view export_name, std::string_view args,
                 const ModelTables& tables);

}  // namespace judge

#endif  // JUDGE_ITEM_MODEL_H_
