// Brevoid's exports, linked into this program, found by their names.
#ifndef BENCH_LINKED_EXPORTS_H_
#define BENCH_LINKED_EXPORTS_H_

#include <string_view>

#include "host_plugin/plugin_export.h"

namespace bench {

// Returns the linked-in export called `name`; ends the program with a
// message when Brevoid has no such export.
host_abi::ExportFunction* LinkedExport(std::string_view name);

}  // namespace bench

#endif  // BENCH_LINKED_EXPORTS_H_
