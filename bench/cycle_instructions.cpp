// The identify cycle and its snprintf baseline, each run kRuns times in a
// function of its own, and the stream of generated items and its baseline,
// each run once, brief only and with ItemCustom, for callgrind to count the
// instructions of one of them (bench/count_instructions.sh). The exports
// are linked in, as in brevoid_bench. Prints "runs N", the number of runs
// of the cycle, and "items N", the stream's.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/identify_cycle.h"
#include "bench/item_stream.h"
#include "bench/linked_exports.h"
#include "host_plugin/plugin_export.h"

namespace {

using host_abi::kReplyCapacity;

constexpr int kRuns = 1000;

char reply[kReplyCapacity];

struct Step {
  host_abi::ExportFunction* function;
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

void RunStream(const bench::FlatStream& stream) {
  for (const bench::FlatStream::Call& call : stream.calls()) {
    reply[0] = '\0';
    call.function(call.args, reply);
  }
}

int PrintStream(const bench::FlatStream& stream) {
  int written = 0;
  for (const bench::FlatStream::Line& line : stream.lines()) {
    written += bench::PrintLineBySnprintf(line.format, line.texts, reply, kReplyCapacity);
  }
  return written;
}

// The names callgrind is told to count in, as above. GCC would fold each
// into its twin, whose code is the same, and leave callgrind one name for
// two figures.
#if defined(__GNUC__) && !defined(__clang__)
#define COUNTED_APART [[gnu::noinline, gnu::no_icf]]
#else
#define COUNTED_APART [[gnu::noinline]]
#endif
COUNTED_APART void CountedStreamBriefs(const bench::FlatStream& stream) { RunStream(stream); }

COUNTED_APART void CountedStreamCustoms(const bench::FlatStream& stream) { RunStream(stream); }

COUNTED_APART int CountedStreamBriefSnprintfs(const bench::FlatStream& stream) {
  return PrintStream(stream);
}

COUNTED_APART int CountedStreamCustomSnprintfs(const bench::FlatStream& stream) {
  return PrintStream(stream);
}

COUNTED_APART void CountedStreamBriefFloor(const bench::FlatStream& stream) {
  bench::RunFloor(stream, reply, kReplyCapacity);
}

COUNTED_APART void CountedStreamCustomFloor(const bench::FlatStream& stream) {
  bench::RunFloor(stream, reply, kReplyCapacity);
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

  const std::vector<bench::StreamItem> items = bench::ItemStream();
  const bench::FlatStream brief_only(items, false, bench::LinkedExport);
  const bench::FlatStream with_custom(items, true, bench::LinkedExport);
  for (const bench::FlatStream* stream : {&brief_only, &with_custom}) {
    const std::string differs = stream->Check(reply, kReplyCapacity);
    if (!differs.empty()) {
      std::fprintf(stderr, "the item stream gives other bytes: %s\n", differs.c_str());
      return 1;
    }
  }
  CountedStreamBriefs(brief_only);
  CountedStreamCustoms(with_custom);
  CountedStreamBriefFloor(brief_only);
  CountedStreamCustomFloor(with_custom);
  if (CountedStreamBriefSnprintfs(brief_only) <= 0 ||
      CountedStreamCustomSnprintfs(with_custom) <= 0) {
    return 1;
  }
  std::printf("runs %d\n", kRuns);
  std::printf("items %zu\n", items.size());
  return 0;
}
