#include "bench/linked_exports.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#define DEF_EXPORT(name) HOST_PLUGIN_EXPORT(name);
#include "brevoid_exports.inc"
#undef DEF_EXPORT

namespace bench {
namespace {

using host_abi::ExportFunction;

// Every export of Brevoid.def.
constexpr std::pair<std::string_view, ExportFunction*> kExports[] = {
#define DEF_EXPORT(name) {#name, &name},
#include "brevoid_exports.inc"
#undef DEF_EXPORT
};

}  // namespace

ExportFunction* LinkedExport(std::string_view name) {
  for (const auto& [export_name, function] : kExports) {
    if (export_name == name) return function;
  }
  // A string_view need not end in a NUL, so its length is passed.
  std::fprintf(stderr, "Brevoid has no export %.*s\n", static_cast<int>(name.size()), name.data());
  std::exit(1);
}

}  // namespace bench
