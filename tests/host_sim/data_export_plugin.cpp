// A module whose Version is data, not code, as a foreign module in a
// client's folder may have it: plugin-host must never call it.
#include "host_abi/plugin_abi.h"

extern "C" HOST_PLUGIN_VISIBLE const char Version[] = "9.9 - data, not code";
