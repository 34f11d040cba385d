#include "host_plugin/host_callback.h"

#include "host_plugin/plugin_export.h"

namespace host_plugin {
namespace {

// Constant-initialised, so it is null from the moment the library is loaded.
constinit const void* hostCallback = nullptr;

}  // namespace

void KeepHostCallback(const void* address) { hostCallback = address; }

}  // namespace host_plugin

// The host passes its callback's address where other exports take `args`.
extern "C" HOST_PLUGIN_VISIBLE void HOST_PLUGIN_CALL CallbackAddress(char* hostCallback,
                                                                     char* reply) {
  host_plugin::RunExport(reply, host_plugin::KeepHostCallback,
                         static_cast<const void*>(hostCallback));
}
