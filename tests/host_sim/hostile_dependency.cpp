// A library that a test module needs (NeedsDependency), with a version of
// its own, which the tests break in a copy of it.
#include <cstring>

extern "C" __attribute__((visibility("default"))) int DependencyLength(const char* text) {
  return static_cast<int>(std::strlen(text));
}
