#include "bench/identify_cycle.h"

#include <cstdio>

namespace bench {
namespace {

const SplitFields split_fields;
const SplitFields* volatile split_fields_source = &split_fields;

}  // namespace

const SplitFields& OpaqueSplitFields() { return *split_fields_source; }

int BriefBySnprintf(char* reply, std::size_t capacity) {
  const SplitFields& f = OpaqueSplitFields();
  return std::snprintf(
      reply, capacity, "%s%s: Lev(%s) Loc(%s) Ac(%s) %sd%s %s(%s) %s(%s) %s %s Cond(%s)", f.command,
      f.name, f.level, f.locations, f.acap, f.dice_count, f.dice_sides, f.affect_name1,
      f.affect_mod1, f.affect_name2, f.affect_mod2, f.attributes, f.effects, f.condition);
}

}  // namespace bench
