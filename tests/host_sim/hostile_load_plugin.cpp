// A test plug-in whose start-up code, which the loader runs, fights the
// process: it ends it by an exit of its own (HOSTILE_LOAD_EXITS), faults
// (HOSTILE_LOAD_FAULTS) or never returns (HOSTILE_LOAD_LOOPS; on Windows
// in DllMain, or with HOSTILE_LOAD_IN_TLS_CALLBACK in a thread-local
// storage callback, which runs before it). One module is built for each.
#include <cstdint>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "host_abi/plugin_abi.h"

namespace {

volatile std::uintptr_t nowhere = 16;
volatile bool forever = true;

void Start() {
#if defined(HOSTILE_LOAD_EXITS)
  std::exit(0);
#elif defined(HOSTILE_LOAD_FAULTS)
  *reinterpret_cast<volatile int*>(nowhere) = 1;
#elif defined(HOSTILE_LOAD_LOOPS)
  while (forever) {
  }
#endif
}

}  // namespace

#if !defined(_WIN32)
__attribute__((constructor)) void AtLoad() { Start(); }
#elif defined(HOSTILE_LOAD_IN_TLS_CALLBACK)
// The loader calls the callbacks that the thread-local storage directory
// lists; the C runtime's own list (.CRT$XL*) is that directory's.
void NTAPI AtLoad(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_PROCESS_ATTACH) Start();
}
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK kAtLoad = AtLoad;
extern "C" int _tls_index;
[[maybe_unused]] volatile const void* const kTlsDirectoryKept = &_tls_index;
#else
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Start();
  return TRUE;
}
#endif

HOST_PLUGIN_EXPORT(Version) {
  const char line[] = "0.1 - Call dll function Help for info.";
  for (std::size_t i = 0; i < sizeof line; ++i) reply[i] = line[i];
}
