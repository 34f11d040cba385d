// The identify cycle and its snprintf baseline, each run kRuns times in a
// function of its own, and the stream of generated items and its baseline,
// each run once, brief only and with ItemCustom, for callgrind to count the
// instructions of one of them (bench/count_instructions.sh). The exports
// are linked in, as in brevoid_bench. Prints "runs N", the number of runs
// of the cycle, and "items N", the stream's.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/identify_cycle.h"
#include "bench/item_stream.h"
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

void Run(Step& step) {
  reply[0] = '\0';
  step.function(step.args.data(), reply);
}

// One stream item's calls and its baseline's arguments.
struct StreamCalls {
  std::vector<Step> identify;  // ItemClear, the setters, ItemBrief
  Step custom;
  const bench::StreamItem* item;
  std::array<const char*, bench::kMostLineTexts> brief_args, custom_args;
};

void RunStream(std::vector<StreamCalls>& stream, bool custom) {
  for (StreamCalls& item : stream) {
    for (Step& step : item.identify) Run(step);
    if (custom) Run(item.custom);
  }
}

int PrintStream(const std::vector<StreamCalls>& stream, bool custom) {
  int written = 0;
  for (const StreamCalls& item : stream) {
    written += bench::PrintLineBySnprintf(item.item->brief_line.format.c_str(), item.brief_args,
                                          reply, kReplyCapacity);
    if (custom) {
      written += bench::PrintLineBySnprintf(item.item->custom_line.format.c_str(), item.custom_args,
                                            reply, kReplyCapacity);
    }
  }
  return written;
}

// The names callgrind is told to count in, as above.
[[gnu::noinline]] void CountedStreamBriefs(std::vector<StreamCalls>& stream) {
  RunStream(stream, false);
}

[[gnu::noinline]] void CountedStreamCustoms(std::vector<StreamCalls>& stream) {
  RunStream(stream, true);
}

[[gnu::noinline]] int CountedStreamBriefSnprintfs(const std::vector<StreamCalls>& stream) {
  return PrintStream(stream, false);
}

[[gnu::noinline]] int CountedStreamCustomSnprintfs(const std::vector<StreamCalls>& stream) {
  return PrintStream(stream, true);
}

// The stream, each reply checked against the model's and the baseline's.
std::vector<StreamCalls> CheckedStream(const std::vector<bench::StreamItem>& items) {
  std::vector<StreamCalls> stream;
  for (const bench::StreamItem& item : items) {
    StreamCalls calls{{},
                      {bench::LinkedExport("ItemCustom"), item.custom_call.args},
                      &item,
                      bench::LineArgs(item.brief_line),
                      bench::LineArgs(item.custom_line)};
    for (const bench::NamedCall& call : item.setters) {
      calls.identify.push_back({bench::LinkedExport(call.export_name), call.args});
    }
    calls.identify.push_back({bench::LinkedExport("ItemBrief"), item.brief_call.args});
    for (Step& step : calls.identify) Run(step);
    const bool brief_ok = item.brief == reply;
    Run(calls.custom);
    const bool custom_ok = item.custom == reply;
    bench::PrintLineBySnprintf(item.brief_line.format.c_str(), calls.brief_args, reply,
                               kReplyCapacity);
    const bool brief_line_ok = item.brief == reply;
    bench::PrintLineBySnprintf(item.custom_line.format.c_str(), calls.custom_args, reply,
                               kReplyCapacity);
    if (!brief_ok || !custom_ok || !brief_line_ok || item.custom != reply) {
      std::fprintf(stderr, "a stream item gives other bytes: %s\n", item.brief.c_str());
      std::exit(1);
    }
    stream.push_back(std::move(calls));
  }
  return stream;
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
  std::vector<StreamCalls> stream = CheckedStream(items);
  CountedStreamBriefs(stream);
  CountedStreamCustoms(stream);
  if (CountedStreamBriefSnprintfs(stream) <= 0 || CountedStreamCustomSnprintfs(stream) <= 0) {
    return 1;
  }
  std::printf("runs %d\n", kRuns);
  std::printf("items %zu\n", items.size());
  return 0;
}
