// hostCallback: the address the host hands over through CallbackAddress.
// Every plug-in keeps it, as the host's contract asks, and never reads or
// calls it. The CallbackAddress export of each plug-in is defined once, in
// host_callback.cpp, and built into every plug-in with its other exports.
#ifndef HOST_PLUGIN_HOST_CALLBACK_H_
#define HOST_PLUGIN_HOST_CALLBACK_H_

namespace host_plugin {

// CallbackAddress: keeps `address` as hostCallback in place of the one kept
// before (null at load).
void KeepHostCallback(const void* address);

}  // namespace host_plugin

#endif  // HOST_PLUGIN_HOST_CALLBACK_H_
