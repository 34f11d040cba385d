// The identify cycle and its snprintf baseline, each run kRuns times in a
// function of its own, for callgrind to count the instructions of one of
// them (bench/count_instructions.sh). The exports are linked in, as in
// brevoid_bench. Prints "runs N", the number of runs of each.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/identify_cycle.h"
#include "bench/linked_exports.h"
#include "host_plugin/plugin_export.h"

namespace {

using host_plugin::kReplyCapacity;

constexpr int kRuns = 1000;

char reply[kReplyCapacity];

struct Step {
  host_plugin::ExportFunction* function;
  std::string args;
};

// The names callgrind is told to count in: keep them in step with
// count_instructions.sh.
[[gnu::noinline]] void CountedIdentifyCycles(std::vector<Step>& cycle) {
  for (int run = 0; run < kRuns; ++run) {
    for (Step& step : cycle) {
      reply[0] = '\0';
      step.function(step.args.data(), reply);
    }
  }
}

[[gnu::noinline]] int CountedSnprintfs() {
  int written = 0;
  for (int run = 0; run < kRuns; ++run) written += bench::BriefBySnprintf(reply, kReplyCapacity);
  return written;
}

}  // namespace

int main() {
  std::vector<Step> cycle;
  for (const bench::ExportCall& call : bench::kIdentifyCycle) {
    cycle.push_back({bench::LinkedExport(call.export_name), call.args});
  }
  // Once before counting: the fields grow their storage, and the dynamic
  // linker binds the C library's functions.
  for (Step& step : cycle) {
    reply[0] = '\0';
    step.function(step.args.data(), reply);
  }
  if (std::string_view(reply) != bench::kCycleReply) {
    std::fprintf(stderr, "the identify cycle gives another brief: %s\n", reply);
    return 1;
  }
  bench::BriefBySnprintf(reply, kReplyCapacity);
  if (std::string_view(reply) != bench::kCycleReply) {
    std::fprintf(stderr, "the brief baseline writes other bytes: %s\n", reply);
    return 1;
  }

  CountedIdentifyCycles(cycle);
  if (CountedSnprintfs() != kRuns * static_cast<int>(bench::kCycleReply.size())) return 1;
  std::printf("runs %d\n", kRuns);
  return 0;
}
