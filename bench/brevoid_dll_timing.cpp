// Times the identify cycle through the Brevoid.dll that ships, loaded with
// LoadLibraryA and called through the addresses GetProcAddress gives, as
// the host calls it, against one snprintf of the same line in the same
// program: MinGW-w64's own, which the program links, and beside it the
// _snprintf of the system's msvcrt.dll, the C library the DLL calls into.
// Google Benchmark has no MinGW build here, so this is a plain timing loop:
// each run times kCallsPerRun cycles, then kCallsPerRun of each snprintf,
// and each figure is the median of the runs.
//
// Usage: brevoid_dll_timing [RUNS [DLL]]
//   RUNS  how many runs (default 101)
//   DLL   the Brevoid.dll to load (default: the one this build made)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/identify_cycle.h"
#include "host_plugin/plugin_export.h"

namespace {

using host_plugin::ExportFunction;
using host_plugin::kReplyCapacity;

constexpr int kDefaultRuns = 101;
constexpr int kCallsPerRun = 20000;

char reply[kReplyCapacity];

struct Step {
  ExportFunction* function;
  std::string args;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "brevoid_dll_timing: %s\n", why.c_str());
  std::exit(1);
}

std::vector<Step> LoadIdentifyCycle(const char* dll_path) {
  HMODULE dll = LoadLibraryA(dll_path);
  if (dll == nullptr) {
    Fail(std::string("cannot load ") + dll_path + " (Windows error " +
         std::to_string(GetLastError()) + ")");
  }
  std::vector<Step> cycle;
  for (const bench::ExportCall& call : bench::kIdentifyCycle) {
    FARPROC address = GetProcAddress(dll, call.export_name);
    if (address == nullptr) Fail(std::string(dll_path) + " has no export " + call.export_name);
    cycle.push_back(
        {reinterpret_cast<ExportFunction*>(reinterpret_cast<void*>(address)), call.args});
  }
  return cycle;
}

using SnprintfFunction = int __cdecl(char* buffer, std::size_t capacity, const char* format, ...);

SnprintfFunction* LoadMsvcrtSnprintf() {
  HMODULE msvcrt = LoadLibraryA("msvcrt.dll");
  FARPROC address = msvcrt != nullptr ? GetProcAddress(msvcrt, "_snprintf") : nullptr;
  if (address == nullptr) Fail("msvcrt.dll has no _snprintf");
  return reinterpret_cast<SnprintfFunction*>(reinterpret_cast<void*>(address));
}

void RunCycle(std::vector<Step>& cycle) {
  for (Step& step : cycle) {
    reply[0] = '\0';
    step.function(step.args.data(), reply);
  }
}

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
  static const double ticks_per_second = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
  }();
  return static_cast<double>(end.QuadPart - start.QuadPart) / ticks_per_second;
}

// Returns the nanoseconds per call of `calls` calls of `body`.
template <typename Body>
double NanosecondsPerCall(int calls, Body&& body) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < calls; ++i) body();
  QueryPerformanceCounter(&end);
  return Seconds(start, end) * 1e9 / calls;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : kDefaultRuns;
  const char* dll_path = argc > 2 ? argv[2] : BREVOID_PLUGIN_PATH;
  if (runs < 1 || argc > 3) Fail("usage: brevoid_dll_timing [RUNS [DLL]]");

  std::vector<Step> cycle = LoadIdentifyCycle(dll_path);
  RunCycle(cycle);  // warm: every field has its storage
  if (std::string_view(reply) != bench::kRunedLongswordBrief) {
    Fail(std::string("the identify cycle gives another brief: ") + reply);
  }
  bench::BriefBySnprintf(reply, kReplyCapacity);
  if (std::string_view(reply) != bench::kRunedLongswordBrief) {
    Fail(std::string("the brief baseline writes other bytes: ") + reply);
  }

  SnprintfFunction* const msvcrt_snprintf = LoadMsvcrtSnprintf();
  bench::BriefByPrint(msvcrt_snprintf, reply, kReplyCapacity);
  if (std::string_view(reply) != bench::kRunedLongswordBrief) {
    Fail(std::string("msvcrt's _snprintf writes other bytes: ") + reply);
  }

  std::vector<double> cycle_times, snprintf_times, msvcrt_times;
  int written = 0;
  for (int run = 0; run < runs; ++run) {
    cycle_times.push_back(NanosecondsPerCall(kCallsPerRun, [&] { RunCycle(cycle); }));
    snprintf_times.push_back(NanosecondsPerCall(
        kCallsPerRun, [&] { written += bench::BriefBySnprintf(reply, kReplyCapacity); }));
    msvcrt_times.push_back(NanosecondsPerCall(kCallsPerRun, [&] {
      written += bench::BriefByPrint(msvcrt_snprintf, reply, kReplyCapacity);
    }));
  }
  if (written != 2 * runs * kCallsPerRun * static_cast<int>(bench::kRunedLongswordBrief.size())) {
    Fail("a baseline wrote another length");
  }

  const double cycle_time = Median(cycle_times);
  const double snprintf_time = Median(snprintf_times);
  const double msvcrt_time = Median(msvcrt_times);
  std::printf("%s, loaded with LoadLibraryA\n", dll_path);
  std::printf("The figure against its baselines (median of %d runs of %d calls, same program):\n",
              runs, kCallsPerRun);
  std::printf("  %-50s %9.1f ns vs %9.1f ns  ratio %5.2f  %s\n", "BM_IdentifyCycle", cycle_time,
              snprintf_time, cycle_time / snprintf_time,
              "target <= 1.0, MinGW-w64's snprintf in this program");
  std::printf("  %-50s %9.1f ns vs %9.1f ns  ratio %5.2f  %s\n", "BM_IdentifyCycle", cycle_time,
              msvcrt_time, cycle_time / msvcrt_time, "msvcrt.dll's _snprintf");
  const auto range = [](const std::vector<double>& times) {
    return std::minmax_element(times.begin(), times.end());
  };
  const auto [cycle_min, cycle_max] = range(cycle_times);
  const auto [snprintf_min, snprintf_max] = range(snprintf_times);
  const auto [msvcrt_min, msvcrt_max] = range(msvcrt_times);
  std::printf(
      "  min-max of the runs: cycle %.1f-%.1f ns, snprintf %.1f-%.1f ns, _snprintf %.1f-%.1f ns\n",
      *cycle_min, *cycle_max, *snprintf_min, *snprintf_max, *msvcrt_min, *msvcrt_max);
  return 0;
}
