#include "bench/linked_exports.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

HOST_PLUGIN_EXPORT(ItemClear);
HOST_PLUGIN_EXPORT(ItemCondition);
HOST_PLUGIN_EXPORT(ItemAffect);
HOST_PLUGIN_EXPORT(ItemAcap);
HOST_PLUGIN_EXPORT(ItemAttributes);
HOST_PLUGIN_EXPORT(ItemDice);
HOST_PLUGIN_EXPORT(ItemLocations);
HOST_PLUGIN_EXPORT(ItemType);
HOST_PLUGIN_EXPORT(ItemEffects);
HOST_PLUGIN_EXPORT(ItemName);
HOST_PLUGIN_EXPORT(ItemLevel);
HOST_PLUGIN_EXPORT(ItemWeight);
HOST_PLUGIN_EXPORT(ItemValue);
HOST_PLUGIN_EXPORT(ItemSpellLevel);
HOST_PLUGIN_EXPORT(ItemSpellName);
HOST_PLUGIN_EXPORT(ItemCharges);
HOST_PLUGIN_EXPORT(ItemBrief);
HOST_PLUGIN_EXPORT(ItemCustom);
HOST_PLUGIN_EXPORT(Abbr);
HOST_PLUGIN_EXPORT(Effects);
HOST_PLUGIN_EXPORT(Affects);
HOST_PLUGIN_EXPORT(Attributes);
HOST_PLUGIN_EXPORT(Version);
HOST_PLUGIN_EXPORT(CallbackAddress);
HOST_PLUGIN_EXPORT(Info);
HOST_PLUGIN_EXPORT(Help);

namespace bench {
namespace {

using host_plugin::ExportFunction;

constexpr std::pair<std::string_view, ExportFunction*> kExports[] = {
    {"ItemClear", &ItemClear},
    {"ItemCondition", &ItemCondition},
    {"ItemAffect", &ItemAffect},
    {"ItemAcap", &ItemAcap},
    {"ItemAttributes", &ItemAttributes},
    {"ItemDice", &ItemDice},
    {"ItemLocations", &ItemLocations},
    {"ItemType", &ItemType},
    {"ItemEffects", &ItemEffects},
    {"ItemName", &ItemName},
    {"ItemLevel", &ItemLevel},
    {"ItemWeight", &ItemWeight},
    {"ItemValue", &ItemValue},
    {"ItemSpellLevel", &ItemSpellLevel},
    {"ItemSpellName", &ItemSpellName},
    {"ItemCharges", &ItemCharges},
    {"ItemBrief", &ItemBrief},
    {"ItemCustom", &ItemCustom},
    {"Abbr", &Abbr},
    {"Effects", &Effects},
    {"Affects", &Affects},
    {"Attributes", &Attributes},
    {"Version", &Version},
    {"CallbackAddress", &CallbackAddress},
    {"Info", &Info},
    {"Help", &Help},
};

}  // namespace

ExportFunction* LinkedExport(std::string_view name) {
  for (const auto& [export_name, function] : kExports) {
    if (export_name == name) return function;
  }
  std::fprintf(stderr, "Brevoid has no export %.*s\n", static_cast<int>(name.size()), name.data());
  std::exit(1);
}

}  // namespace bench
