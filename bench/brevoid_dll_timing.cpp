// Times the Brevoid.dll that ships, loaded with LoadLibraryA and called
// through the addresses GetProcAddress gives, as the host calls it, each
// figure against a baseline in the same program:
//   - the identify cycle against one snprintf of the same line: MinGW-w64's
//     own, which the program links, and beside it the _snprintf of the
//     system's msvcrt.dll, the C library the DLL calls into;
//   - ItemBrief of the long items (bench/long_items.h) against msvcrt.dll's
//     memcpy of the same reply;
//   - the streams of generated items (bench/item_stream.h), brief only and
//     with ItemCustom, against the floor (each setter's args copied, then
//     MinGW-w64's snprintf of the same replies), the snprintf alone, and a
//     plain C plug-in of the same rules (bench/plain_plugin.h);
//   - ItemCustom's dropped words with a 4000-byte and a 64-byte name
//     against the same format with a 17-byte name, and the name-run words
//     with 64 ';' against one;
//   - ItemCustom with a long field that it drops or trims against
//     msvcrt.dll's memcpy of the field.
// Google Benchmark has no MinGW build here, so this is a plain timing loop
// in interleaved rounds: each run sets up each figure's item, times its
// calls, then its baseline's, and a figure's ratio is the median of the
// runs' ratios, with their least and greatest.
//
// Usage: brevoid_dll_timing [RUNS [DLL]]
//   RUNS  how many runs (default 31)
//   DLL   the Brevoid.dll to load (default: the one this build made)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/identify_cycle.h"
#include "bench/item_stream.h"
#include "bench/long_items.h"
#include "bench/plain_plugin.h"
#include "host_plugin/plugin_export.h"

namespace {

using host_abi::ExportFunction;
using host_abi::kReplyCapacity;

constexpr int kDefaultRuns = 31;

char reply[kReplyCapacity];

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "brevoid_dll_timing: %s\n", why.c_str());
  std::exit(1);
}

struct Step {
  ExportFunction* function;
  std::string args;

  void Run() {
    reply[0] = '\0';
    function(args.data(), reply);
  }
};

// The exports of the loaded DLL, by name.
class Exports {
 public:
  explicit Exports(const char* dll_path) : path_(dll_path), dll_(LoadLibraryA(dll_path)) {
    if (dll_ == nullptr) {
      Fail(std::string("cannot load ") + dll_path + " (Windows error " +
           std::to_string(GetLastError()) + ")");
    }
  }

  Step MakeStep(const std::string& export_name, const std::string& args) const {
    FARPROC address = GetProcAddress(dll_, export_name.c_str());
    if (address == nullptr) Fail(path_ + " has no export " + export_name);
    return {reinterpret_cast<ExportFunction*>(reinterpret_cast<void*>(address)), args};
  }

  std::vector<Step> MakeSteps(const std::vector<bench::NamedCall>& calls) const {
    std::vector<Step> steps;
    for (const bench::NamedCall& call : calls)
      steps.push_back(MakeStep(call.export_name, call.args));
    return steps;
  }

 private:
  std::string path_;
  HMODULE dll_;
};

void RunAll(std::vector<Step>& steps) {
  for (Step& step : steps) step.Run();
}

template <typename Function>
Function* FromMsvcrt(const char* name) {
  HMODULE msvcrt = LoadLibraryA("msvcrt.dll");
  FARPROC address = msvcrt != nullptr ? GetProcAddress(msvcrt, name) : nullptr;
  if (address == nullptr) Fail(std::string("msvcrt.dll has no ") + name);
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(address));
}

using SnprintfFunction = int __cdecl(char* buffer, std::size_t capacity, const char* format, ...);
using MemcpyFunction = void* __cdecl(void* to, const void* from, std::size_t size);

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
  static const double ticks_per_second = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
  }();
  return static_cast<double>(end.QuadPart - start.QuadPart) / ticks_per_second;
}

// Returns the nanoseconds per call of `calls` calls of `body`.
double NanosecondsPerCall(int calls, const std::function<void()>& body) {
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

// A figure and its baseline: each run calls `set_up`, times `calls` calls
// of `timed`, then calls `baseline_set_up` and times as many of `baseline`.
struct Figure {
  std::string name;
  std::string target;
  int calls;
  std::function<void()> set_up;
  std::function<void()> timed;
  std::function<void()> baseline;
  std::function<void()> baseline_set_up = [] {};
  std::vector<double> timed_ns = {}, baseline_ns = {}, ratios = {};
};

void Report(const Figure& figure) {
  const auto [low, high] = std::minmax_element(figure.ratios.begin(), figure.ratios.end());
  const auto [timed_low, timed_high] =
      std::minmax_element(figure.timed_ns.begin(), figure.timed_ns.end());
  const auto [base_low, base_high] =
      std::minmax_element(figure.baseline_ns.begin(), figure.baseline_ns.end());
  std::printf("  %-34s %9.1f ns vs %9.1f ns  ratio %5.2f (%5.2f-%5.2f)  %s\n", figure.name.c_str(),
              Median(figure.timed_ns), Median(figure.baseline_ns), Median(figure.ratios), *low,
              *high, figure.target.c_str());
  std::printf("  %-34s %.1f-%.1f ns vs %.1f-%.1f ns (min-max)\n", "", *timed_low, *timed_high,
              *base_low, *base_high);
}

// The reply that `steps` leave, checked against `expected`.
std::string ReplyOf(std::vector<Step>& steps, const char* what, std::string_view expected) {
  RunAll(steps);
  const std::string written(reply);
  if (written != expected)
    Fail(std::string(what) + " gives another reply: " + written.substr(0, 200));
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : kDefaultRuns;
  const char* dll_path = argc > 2 ? argv[2] : BREVOID_PLUGIN_PATH;
  if (runs < 1 || argc > 3) Fail("usage: brevoid_dll_timing [RUNS [DLL]]");

  const Exports exports(dll_path);
  SnprintfFunction* const msvcrt_snprintf = FromMsvcrt<SnprintfFunction>("_snprintf");
  MemcpyFunction* const msvcrt_memcpy = FromMsvcrt<MemcpyFunction>("memcpy");

  std::vector<bench::NamedCall> cycle_calls;
  for (const bench::ExportCall& call : bench::kIdentifyCycle) {
    cycle_calls.push_back({call.export_name, call.args});
  }
  std::vector<Step> cycle = exports.MakeSteps(cycle_calls);
  ReplyOf(cycle, "the identify cycle", bench::kCycleReply);
  for (const auto& [print, what] :
       {std::pair<std::function<int()>, const char*>{
            [] { return bench::BriefBySnprintf(reply, kReplyCapacity); }, "MinGW-w64's snprintf"},
        {[msvcrt_snprintf] { return bench::BriefByPrint(msvcrt_snprintf, reply, kReplyCapacity); },
         "msvcrt's _snprintf"}}) {
    print();
    if (std::string_view(reply) != bench::kCycleReply) {
      Fail(std::string(what) + " writes other bytes: " + reply);
    }
  }

  std::vector<Figure> figures;
  figures.push_back({"BM_IdentifyCycle", "target <= 1.0, MinGW-w64's snprintf in this program",
                     20000, [] {}, [&cycle] { RunAll(cycle); },
                     [] { bench::BriefBySnprintf(reply, kReplyCapacity); }});
  figures.push_back(
      {"BM_IdentifyCycle", "msvcrt.dll's _snprintf", 20000, [] {}, [&cycle] { RunAll(cycle); },
       [msvcrt_snprintf] { bench::BriefByPrint(msvcrt_snprintf, reply, kReplyCapacity); }});

  // ItemBrief of a long item against memcpy of the reply it writes.
  std::vector<std::vector<Step>> set_ups;
  std::vector<std::string> briefs;
  const auto add_brief = [&](const char* name, const char* target,
                             const std::vector<bench::NamedCall>& item) {
    std::vector<Step> steps = exports.MakeSteps(item);
    steps.push_back(exports.MakeStep("ItemBrief", "say "));
    RunAll(steps);
    const std::string written(reply);
    steps.pop_back();
    set_ups.push_back(std::move(steps));
    briefs.push_back(written);
    const std::size_t at = set_ups.size() - 1;
    figures.push_back({name, target, 2000, [&set_ups, at] { RunAll(set_ups[at]); },
                       [step = exports.MakeStep("ItemBrief", "say ")]() mutable { step.Run(); },
                       [&briefs, at, msvcrt_memcpy] {
                         msvcrt_memcpy(reply, briefs[at].data(), briefs[at].size() + 1);
                       }});
  };
  set_ups.reserve(3);
  briefs.reserve(3);
  add_brief("BM_ItemBriefName/plain", "target <= 6.0, msvcrt's memcpy of the reply",
            bench::LongNameItem(false));
  add_brief("BM_ItemBriefName/escaped", "target <= 6.0, msvcrt's memcpy of the reply",
            bench::LongNameItem(true));
  add_brief("BM_ItemBriefLongest", "target <= 10.0, msvcrt's memcpy of the reply",
            bench::LongestItem(kReplyCapacity));

  // The streams: each item's setters and ItemBrief, with or without its
  // ItemCustom, against the floor (each setter's args copied into its
  // field, then MinGW-w64's snprintf of each reply) and against the
  // snprintf lines alone.
  const auto resolve = [&exports](const std::string& name) {
    return exports.MakeStep(name, "").function;
  };
  std::vector<std::vector<bench::StreamItem>> stream_items;
  std::vector<std::unique_ptr<bench::FlatStream>> streams;
  std::vector<std::unique_ptr<bench::FlatStream>> plain_streams;
  std::vector<std::string> stream_names;
  stream_items.reserve(std::size(bench::kStreamKinds));
  for (const bench::StreamKind& kind : bench::kStreamKinds) {
    stream_items.push_back(bench::ItemStream(kind.mix, kind.seed));
    for (const bool custom : {false, true}) {
      streams.push_back(std::make_unique<bench::FlatStream>(stream_items.back(), custom, resolve));
      const bench::FlatStream& stream = *streams.back();
      const std::string name = bench::StreamFigureName("BM_ItemStream", kind, custom);
      const std::string differs = stream.Check(reply, kReplyCapacity);
      if (!differs.empty()) Fail(name + " gives other bytes: " + differs);
      const auto calls = [&stream] {
        for (const bench::FlatStream::Call& call : stream.calls()) {
          reply[0] = '\0';
          call.function(call.args, reply);
        }
      };
      figures.push_back({name, custom ? "target <= 1.2, the floor" : "target <= 1.1, the floor", 5,
                         [] {}, calls,
                         [&stream] { bench::RunFloor(stream, reply, kReplyCapacity); }});
      figures.push_back({name, "MinGW-w64's snprintf lines alone", 5, [] {}, calls,
                         [&stream] {
                           for (const bench::FlatStream::Line& line : stream.lines()) {
                             bench::PrintLineBySnprintf(line.format, line.texts, reply,
                                                        kReplyCapacity);
                           }
                         }});
      // The plain C plug-in of the same rules, compiled into this program.
      plain_streams.push_back(std::make_unique<bench::FlatStream>(
          stream_items.back(), custom,
          [](const std::string& name) { return bench::plain::Export(name); }));
      const bench::FlatStream& plain = *plain_streams.back();
      const std::string plain_differs = plain.Check(reply, kReplyCapacity);
      if (!plain_differs.empty()) Fail(name + " of the plain C plug-in: " + plain_differs);
      figures.push_back({name, "target <= 0.35, the plain C plug-in", 5, [] {}, calls,
                         [&plain] {
                           for (const bench::FlatStream::Call& call : plain.calls()) {
                             reply[0] = '\0';
                             call.function(call.args, reply);
                           }
                         }});
    }
  }

  // The dropped words with a long name against the same with a short one.
  std::vector<Step> long_named = exports.MakeSteps(bench::NamedItem(4000));
  std::vector<Step> named_64 = exports.MakeSteps(bench::NamedItem(64));
  std::vector<Step> short_named = exports.MakeSteps(bench::NamedItem(17));
  Step dropped_words = exports.MakeStep("ItemCustom", bench::DroppedWordsFormat());
  figures.push_back(
      {"BM_ItemCustomDroppedWords/name:4000", "target <= 2.0, the same format with a 17-byte name",
       200, [&long_named] { RunAll(long_named); }, [&dropped_words] { dropped_words.Run(); },
       [&dropped_words] { dropped_words.Run(); }, [&short_named] { RunAll(short_named); }});
  figures.push_back(
      {"BM_ItemCustomDroppedWords/name:64", "target <= 1.5, the same format with a 17-byte name",
       200, [&named_64] { RunAll(named_64); }, [&dropped_words] { dropped_words.Run(); },
       [&dropped_words] { dropped_words.Run(); }, [&short_named] { RunAll(short_named); }});
  std::vector<Step> semicolons_64 = exports.MakeSteps(bench::NamedItem(64, ';'));
  std::vector<Step> semicolon_1 = exports.MakeSteps(bench::NamedItem(1, ';'));
  Step name_run_words = exports.MakeStep("ItemCustom", bench::NameRunWordsFormat());
  figures.push_back(
      {"BM_ItemCustomNameRunWords/name:64", "target <= 2.0, the same format with a 1-byte name",
       200, [&semicolons_64] { RunAll(semicolons_64); },
       [&name_run_words] { name_run_words.Run(); }, [&name_run_words] { name_run_words.Run(); },
       [&semicolon_1] { RunAll(semicolon_1); }});

  // A name of 33 bytes against one of 32, in words taken back and kept.
  std::vector<Step> named_33 = exports.MakeSteps(bench::NamedItem(33));
  std::vector<Step> named_32 = exports.MakeSteps(bench::NamedItem(32));
  Step kept_words = exports.MakeStep("ItemCustom", bench::KeptWordsFormat());
  for (Step* format : {&dropped_words, &kept_words}) {
    figures.push_back({format == &dropped_words ? "BM_ItemCustomFieldSteps/field:33/taken_back:1"
                                                : "BM_ItemCustomFieldSteps/field:33/taken_back:0",
                       "target <= 1.3, the same with a 32-byte name", 200,
                       [&named_33] { RunAll(named_33); }, [format] { format->Run(); },
                       [format] { format->Run(); }, [&named_32] { RunAll(named_32); }});
  }

  // ItemBrief of a name of backslashes that the reply's end cuts, against
  // the same number of ';'.
  std::vector<std::vector<Step>> run_items;
  run_items.reserve(4);
  Step brief = exports.MakeStep("ItemBrief", "say ");
  for (const std::size_t size : {std::size_t{4094}, std::size_t{8191}}) {
    run_items.push_back(exports.MakeSteps(bench::NamedItem(size, '\\')));
    std::vector<Step>& backslashes = run_items.back();
    run_items.push_back(exports.MakeSteps(bench::NamedItem(size, ';')));
    std::vector<Step>& semicolons = run_items.back();
    figures.push_back({"BM_ItemBriefRun/name:" + std::to_string(size) + "/backslashes:1",
                       "target <= 2.0, the same with as many ';'", 2000,
                       [&backslashes] { RunAll(backslashes); }, [&brief] { brief.Run(); },
                       [&brief] { brief.Run(); }, [&semicolons] { RunAll(semicolons); }});
  }

  // A long field that ItemCustom drops or trims, against memcpy of it.
  const std::string long_name(bench::kLongFieldSize, 'n');
  const std::string line_feeds = bench::LineFeedType();
  std::vector<Step> long_name_item = exports.MakeSteps(bench::NamedItem(bench::kLongFieldSize));
  std::vector<Step> line_feed_item = exports.MakeSteps(bench::LineFeedTypeItem());
  Step taken_back = exports.MakeStep("ItemCustom", bench::kTakenBackNameFormat);
  Step trimmed = exports.MakeStep("ItemCustom", bench::kTrimmedTypeFormat);
  figures.push_back({"BM_ItemCustomTakenBackName", "target <= 10.0, msvcrt's memcpy of the field",
                     2000, [&long_name_item] { RunAll(long_name_item); },
                     [&taken_back] { taken_back.Run(); },
                     [&long_name, msvcrt_memcpy] {
                       msvcrt_memcpy(reply, long_name.data(), long_name.size() + 1);
                     }});
  figures.push_back({"BM_ItemCustomTrimmedType", "target <= 10.0, msvcrt's memcpy of the field",
                     2000, [&line_feed_item] { RunAll(line_feed_item); },
                     [&trimmed] { trimmed.Run(); },
                     [&line_feeds, msvcrt_memcpy] {
                       msvcrt_memcpy(reply, line_feeds.data(), line_feeds.size() + 1);
                     }});

  // %n 2500 times for a one-backslash name, each copy an escape pair,
  // against the same format for the name a.
  std::vector<Step> backslash_named = exports.MakeSteps({{"ItemClear", ""}, {"ItemName", "\\"}});
  std::vector<Step> letter_named = exports.MakeSteps({{"ItemClear", ""}, {"ItemName", "a"}});
  std::string name_tokens;
  for (int i = 0; i < 2500; ++i) name_tokens += "%n";
  Step name_tokens_call = exports.MakeStep("ItemCustom", name_tokens);
  figures.push_back({"BM_ItemCustomNameTokens/tokens:2500/backslash:1",
                     "target <= 3.0, the same format with the name a", 200,
                     [&backslash_named] { RunAll(backslash_named); },
                     [&name_tokens_call] { name_tokens_call.Run(); },
                     [&name_tokens_call] { name_tokens_call.Run(); },
                     [&letter_named] { RunAll(letter_named); }});

  for (int run = 0; run < runs; ++run) {
    for (Figure& figure : figures) {
      figure.set_up();
      const double timed = NanosecondsPerCall(figure.calls, figure.timed);
      figure.baseline_set_up();
      const double baseline = NanosecondsPerCall(figure.calls, figure.baseline);
      figure.timed_ns.push_back(timed);
      figure.baseline_ns.push_back(baseline);
    }
  }
  for (Figure& figure : figures) {
    for (std::size_t i = 0; i < figure.timed_ns.size(); ++i) {
      figure.ratios.push_back(figure.timed_ns[i] / figure.baseline_ns[i]);
    }
  }

  std::printf("%s, loaded with LoadLibraryA\n", dll_path);
  std::printf("Each figure against its baseline (medians of %d interleaved runs, same program):\n",
              runs);
  for (const Figure& figure : figures) Report(figure);
  return 0;
}
