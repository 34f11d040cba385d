// Brevoid's setters, ItemBrief and ItemCustom written as a plain C plug-in
// of the same rules would be: the fields in fixed buffers, byte loops, a
// strcmp search of each table, snprintf of the brief's pieces. The second
// baseline of the item streams: what the plug-in's own code is worth
// against code that does the same work the obvious way. Before it is timed
// it gives, as the plug-in does, the replies the judge's model works out.
#ifndef BENCH_PLAIN_PLUGIN_H_
#define BENCH_PLAIN_PLUGIN_H_

#include <string>

#include "host_abi/plugin_abi.h"

namespace bench::plain {

// The plain plug-in's function of the export `export_name`, which is one
// of ItemClear, a setter, ItemBrief and ItemCustom; nullptr for any other.
host_abi::ExportFunction* Export(const std::string& export_name);

}  // namespace bench::plain

#endif  // BENCH_PLAIN_PLUGIN_H_
