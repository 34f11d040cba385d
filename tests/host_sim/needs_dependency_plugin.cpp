// A test plug-in that needs a library of its own beside it
// (hostile_dependency.cpp), whose copy the tests break.
#include "host_abi/plugin_abi.h"

extern "C" int DependencyLength(const char* text);

HOST_PLUGIN_EXPORT(Version) {
  const char line[] = "0.1 - Call dll function Help for info.";
  const int length = DependencyLength(line);
  for (int i = 0; i <= length; ++i) reply[i] = line[i];
}
