// Brevoid's hot paths, each beside a baseline that writes the same bytes,
// in the same binary and run. The exports are linked in and called as the
// host calls them (args, a reply buffer of HOST_REPLY_CAPACITY bytes that
// holds "" when the call begins). Before the run every figure's output is
// checked against its baseline's, byte for byte; after it the ratio of each
// figure to its baseline is printed, then the heap allocations of one warm
// call of every kind of export.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/identify_cycle.h"
#include "bench/item_stream.h"
#include "bench/linked_exports.h"
#include "bench/long_items.h"
#include "bench/plain_plugin.h"
#include "host_plugin/plugin_export.h"
#include "item_id/default_tables.h"

namespace {

using bench::LinkedExport;
using bench::OpaqueSplitFields;
using bench::SplitFields;
using host_abi::ExportFunction;
using host_abi::kReplyCapacity;

constexpr std::size_t kPageSize = 4096;

// Page-aligned, so that a source's offset within its page is also its
// offset from the reply.
alignas(kPageSize) char reply[kReplyCapacity];

// One export call with its own writable copy of the args, as the host has.
struct Step {
  ExportFunction* function;
  std::string args;

  void Run() {
    reply[0] = '\0';
    function(args.data(), reply);
  }
};

Step MakeStep(const bench::ExportCall& call) { return {LinkedExport(call.export_name), call.args}; }

void RunAll(std::vector<Step>& steps) {
  for (Step& step : steps) step.Run();
}

[[noreturn]] void Die(const char* what, std::string_view got, std::string_view expected) {
  std::fprintf(stderr, "%s\n  got:      %.*s\n  expected: %.*s\n", what,
               static_cast<int>(got.size()), got.data(), static_cast<int>(expected.size()),
               expected.data());
  std::exit(1);
}

std::vector<Step> IdentifyCycle() {
  std::vector<Step> steps;
  for (const bench::ExportCall& call : bench::kIdentifyCycle) steps.push_back(MakeStep(call));
  return steps;
}

void BM_IdentifyCycle(benchmark::State& state) {
  std::vector<Step> cycle = IdentifyCycle();
  RunAll(cycle);  // warm: every field has its storage
  const std::size_t allocations_before = bench::AllocationCount();
  for (auto _ : state) {
    RunAll(cycle);
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_cycle"] =
      static_cast<double>(bench::AllocationCount() - allocations_before) /
      static_cast<double>(state.iterations());
}

void BM_IdentifyCycle_Snprintf(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench::BriefBySnprintf(reply, kReplyCapacity));
    benchmark::ClobberMemory();
  }
}

// ItemCustom's formats of the runed longsword: the item with its effects, affects
// and condition empty, and one more field emptied per format.
struct CustomCase {
  const char* label;
  bench::ExportCall emptying;  // the setter call that empties this case's extra field
  const char* format;
  int (*baseline)();
};

const CustomCase kCustomCases[] = {
    {"name_level_locations_attributes",
     {"ItemLocations", ""},
     "say %n: %l %L %a ",
     [] {
       const SplitFields& f = OpaqueSplitFields();
       return std::snprintf(reply, kReplyCapacity, "say %s: %s %s", f.name, f.level, f.attributes);
     }},
    {"empty_level_word",
     {"ItemLevel", ""},
     "say %n Lv(%l) Wt(%w)",
     [] {
       const SplitFields& f = OpaqueSplitFields();
       return std::snprintf(reply, kReplyCapacity, "say %s Wt(%s)", f.name, f.weight);
     }},
    {"empty_dice_word",
     {"ItemDice", "3"},
     "say %n %d/%D %v",
     [] {
       const SplitFields& f = OpaqueSplitFields();
       return std::snprintf(reply, kReplyCapacity, "say %s %s", f.name, f.value);
     }},
    {"cut_into_the_name",
     {"ItemCondition", ""},
     "say %n:%c",
     [] {
       const SplitFields& f = OpaqueSplitFields();
       return std::snprintf(reply, kReplyCapacity, "say %.*s", 7, f.name);
     }},
    {"percent_signs",
     {"ItemCondition", ""},
     "say %n: 50%% %x 100% done %",
     [] {
       const SplitFields& f = OpaqueSplitFields();
       return std::snprintf(reply, kReplyCapacity, "say %s: 50%%%% %%x 100%% done %%", f.name);
     }},
};

void SetUpCustomItem(const CustomCase& c) {
  std::vector<Step> item;
  for (const bench::ExportCall& call : bench::kIdentifyCycle) {
    const std::string_view name = call.export_name;
    if (name == "ItemAffect" || name == "ItemEffects" || name == "ItemCondition") continue;
    if (name == "ItemBrief") break;
    item.push_back(MakeStep(call));
  }
  item.push_back(MakeStep(c.emptying));
  RunAll(item);
}

void BM_ItemCustom(benchmark::State& state, const CustomCase* c) {
  SetUpCustomItem(*c);
  Step custom{LinkedExport("ItemCustom"), c->format};
  for (auto _ : state) {
    custom.Run();
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
}

void BM_ItemCustom_Snprintf(benchmark::State& state, const CustomCase* c) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(c->baseline());
    benchmark::ClobberMemory();
  }
}

// A 5000-byte format without tokens, in the host's args buffer at each of
// 64 offsets within a page, 65 bytes apart (0 to 4095): they meet every
// 64-byte line of the page and every offset within a line once. ItemCustom
// copies it from there into the reply; its baseline is the C library's
// memcpy from the same bytes into the same reply.
constexpr std::size_t kPlainFormatSize = 5000;
constexpr int kFormatOffsetStep = 65;
constexpr int kLastFormatOffset = 4095;
// Each offset is timed for this long (it overrides --benchmark_min_time), so
// that the sweep of 128 figures takes seconds, not minutes.
constexpr double kSweepMinTime = 0.05;

alignas(kPageSize) char plain_format_args[kPageSize + kPlainFormatSize + 1];

// Writes the plain format at `offset` in the args buffer and returns it.
char* PlainFormatAt(std::size_t offset) {
  char* format = plain_format_args + offset;
  std::memset(format, 'x', kPlainFormatSize);
  format[kPlainFormatSize] = '\0';
  return format;
}

void BM_ItemCustom_Plain5000(benchmark::State& state) {
  ExportFunction* item_custom = LinkedExport("ItemCustom");
  char* format = PlainFormatAt(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    reply[0] = '\0';
    item_custom(format, reply);
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainFormatSize));
}

void BM_Memcpy5000(benchmark::State& state) {
  const char* format = PlainFormatAt(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Neither the source nor the size is known to the compiler, so this is
    // a call of the library's memcpy, not an inlined copy.
    const char* from = format;
    std::size_t size = kPlainFormatSize;
    benchmark::DoNotOptimize(from);
    benchmark::DoNotOptimize(size);
    std::memcpy(reply, from, size);
    reply[size] = '\0';
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainFormatSize));
}

// Host-safe text through the reply writer, against memcpy of what it
// writes: 8000 bytes of plain text (words and spaces, nothing to escape),
// and 4095 bytes that each need an escape (8190 bytes written).
constexpr std::size_t kPlainTextSize = 8000;
constexpr std::size_t kEscapedTextSize = 4095;

const std::string& PlainText() {
  static const std::string text = [] {
    std::string t;
    while (t.size() < kPlainTextSize) t += "a runed longsword of the old kings ";
    t.resize(kPlainTextSize);
    return t;
  }();
  return text;
}

const std::string& EscapedText() {
  static const std::string text(kEscapedTextSize, ';');
  return text;
}

void BM_HostSafe(benchmark::State& state, const std::string& (*text)()) {
  const std::string& t = text();
  for (auto _ : state) {
    reply[0] = '\0';
    host_plugin::ReplyWriter writer(reply);
    writer.AppendHostSafe(t);
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
}

// memcpy of `size` bytes into the reply, and its NUL, as the library's
// call (neither source nor size is known to the compiler).
void MemcpyIntoReply(const char* from, std::size_t size) {
  benchmark::DoNotOptimize(from);
  benchmark::DoNotOptimize(size);
  std::memcpy(reply, from, size);
  reply[size] = '\0';
}

// The bytes a figure writes, for its memcpy baseline to copy.
std::string written_by_figure[7];

void BM_Memcpy(benchmark::State& state, int figure) {
  const std::string& bytes = written_by_figure[figure];
  for (auto _ : state) {
    MemcpyIntoReply(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
}
constexpr int kPlainFigure = 0;
constexpr int kEscapedFigure = 1;
constexpr int kLongestBriefFigure = 2;
constexpr int kPlainNameBriefFigure = 3;
constexpr int kEscapedNameBriefFigure = 4;
// For these two the field that ItemCustom reads, whose bytes it drops.
constexpr int kTakenBackNameFigure = 5;
constexpr int kTrimmedTypeFigure = 6;

void RunCalls(const std::vector<bench::NamedCall>& calls) {
  for (const bench::NamedCall& call : calls) Step{LinkedExport(call.export_name), call.args}.Run();
}

bool IsEscapedFigure(int figure) { return figure == kEscapedNameBriefFigure; }

// Sets the item up with `item`, times `call` on it (made once before, so
// that its storage has grown) and clears the item.
void TimeCallOnItem(benchmark::State& state, const std::vector<bench::NamedCall>& item, Step call) {
  RunCalls(item);
  call.Run();
  for (auto _ : state) {
    call.Run();
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  Step{LinkedExport("ItemClear"), ""}.Run();
}

void BM_ItemBriefName(benchmark::State& state, int figure) {
  TimeCallOnItem(state, bench::LongNameItem(IsEscapedFigure(figure)),
                 {LinkedExport("ItemBrief"), "say "});
}

void BM_ItemBriefLongest(benchmark::State& state) {
  TimeCallOnItem(state, bench::LongestItem(kReplyCapacity), {LinkedExport("ItemBrief"), "say "});
}

// ItemCustom with the dropped words' format and a name of 4000 bytes,
// against the same format with a 17-byte name.
void BM_ItemCustomDroppedWords(benchmark::State& state) {
  TimeCallOnItem(state, bench::NamedItem(static_cast<std::size_t>(state.range(0))),
                 {LinkedExport("ItemCustom"), bench::DroppedWordsFormat()});
}

// ItemCustom with "%n" 38 times then "%s ", to 8 KiB, each word taken
// back: a name of 64 ';' (each an escape pair) against a name of one.
void BM_ItemCustomNameRunWords(benchmark::State& state) {
  TimeCallOnItem(state, bench::NamedItem(static_cast<std::size_t>(state.range(0)), ';'),
                 {LinkedExport("ItemCustom"), bench::NameRunWordsFormat()});
}

// ItemCustom with a name of 32 or 33 bytes, in the dropped words' format
// (each word taken back) and in "%n " to 8 KiB (each word kept): a field
// one byte longer must cost about one byte more a step.
void BM_ItemCustomFieldSteps(benchmark::State& state) {
  const bool taken_back = state.range(1) != 0;
  TimeCallOnItem(state, bench::NamedItem(static_cast<std::size_t>(state.range(0))),
                 {LinkedExport("ItemCustom"),
                  taken_back ? bench::DroppedWordsFormat() : bench::KeptWordsFormat()});
}

// ItemBrief for a name of n backslashes or of n ';', whose forms are alike
// (every byte an escape pair): from n = 4094 on the brief is cut at the
// reply's end, inside the run.
const std::vector<std::int64_t> kBriefRunSizes = {1000, 4094, 4095, 4096, 6000, 8191};

void BM_ItemBriefRun(benchmark::State& state) {
  const bool backslashes = state.range(1) != 0;
  TimeCallOnItem(
      state, bench::NamedItem(static_cast<std::size_t>(state.range(0)), backslashes ? '\\' : ';'),
      {LinkedExport("ItemBrief"), "say "});
}

// ItemCustom with a field as long as the args can be whose bytes the reply
// drops or trims, against memcpy of the field: "%n%s" for a plain name
// (the output limit ends the steps before the empty %s), "x%t%s" for a
// type of line feeds (written as spaces, then trimmed away).
void BM_ItemCustomTakenBackName(benchmark::State& state) {
  TimeCallOnItem(state, bench::NamedItem(bench::kLongFieldSize),
                 {LinkedExport("ItemCustom"), bench::kTakenBackNameFormat});
}

void BM_ItemCustomTrimmedType(benchmark::State& state) {
  TimeCallOnItem(state, bench::LineFeedTypeItem(),
                 {LinkedExport("ItemCustom"), bench::kTrimmedTypeFormat});
}

// ItemCustom with `%n` repeated, for a name of one backslash (each copy
// written as an escape pair, which a lone trailing backslash before it
// would have to partner) against the name "a": the cost of the backslash
// must follow the bytes written, whatever the number of copies.
void BM_ItemCustomNameTokens(benchmark::State& state) {
  const bool backslash = state.range(1) != 0;
  std::string format;
  for (std::int64_t i = 0; i < state.range(0); ++i) format += "%n";
  TimeCallOnItem(state, {{"ItemClear", ""}, {"ItemName", backslash ? "\\" : "a"}},
                 {LinkedExport("ItemCustom"), format});
}

// The streams of generated items (bench/item_stream.h): each item's
// setters and ItemBrief, with or without its ItemCustom, against the floor
// (each setter's args copied into its field, then one snprintf of each
// reply) and against the snprintf lines alone. The project's stream comes
// first, its figures named BM_ItemStream/custom:N; then the same mix from
// another seed and each other mix, named by their label.
// The stream's calls of the plug-in, or of the plain C plug-in
// (bench/plain_plugin.h).
const bench::FlatStream& Stream(std::size_t kind, bool custom, bool plain = false) {
  static std::map<std::size_t, std::vector<bench::StreamItem>> items;
  static std::map<std::tuple<std::size_t, bool, bool>, std::unique_ptr<bench::FlatStream>> streams;
  std::unique_ptr<bench::FlatStream>& stream = streams[{kind, custom, plain}];
  if (stream == nullptr) {
    if (items.count(kind) == 0) {
      items[kind] =
          bench::ItemStream(bench::kStreamKinds[kind].mix, bench::kStreamKinds[kind].seed);
    }
    const bench::FlatStream::Resolve resolve =
        plain ? bench::FlatStream::Resolve(bench::plain::Export)
              : bench::FlatStream::Resolve(
                    [](const std::string& name) { return LinkedExport(name); });
    stream = std::make_unique<bench::FlatStream>(items[kind], custom, resolve);
  }
  return *stream;
}

std::string StreamFigureName(const char* figure, std::size_t kind, bool custom) {
  return bench::StreamFigureName(figure, bench::kStreamKinds[kind], custom);
}

// Makes the stream's calls, in order, as the host makes them.
void RunStream(benchmark::State& state, const bench::FlatStream& stream) {
  for (auto _ : state) {
    for (const bench::FlatStream::Call& call : stream.calls()) {
      reply[0] = '\0';
      call.function(call.args, reply);
    }
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
}

void BM_ItemStream(benchmark::State& state, std::size_t kind, bool custom) {
  RunStream(state, Stream(kind, custom));
}

void BM_ItemStream_Plain(benchmark::State& state, std::size_t kind, bool custom) {
  RunStream(state, Stream(kind, custom, /*plain=*/true));
}

void BM_ItemStream_Floor(benchmark::State& state, std::size_t kind, bool custom) {
  const bench::FlatStream& stream = Stream(kind, custom);
  for (auto _ : state) {
    bench::RunFloor(stream, reply, kReplyCapacity);
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
}

void BM_ItemStream_Snprintf(benchmark::State& state, std::size_t kind, bool custom) {
  const bench::FlatStream& stream = Stream(kind, custom);
  for (auto _ : state) {
    for (const bench::FlatStream::Line& line : stream.lines()) {
      bench::PrintLineBySnprintf(line.format, line.texts, reply, kReplyCapacity);
    }
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
}

// The listing of an effect table grown to 1000 entries. One reply holds
// only its first rows: the listing stops at the reply's capacity after
// whole rows, so each call writes one full reply, and the baseline writes
// the same rows.
constexpr int kListedEntries = 1000;
int rows_in_one_reply = 0;  // counted by CheckSameBytes

// The default effects (item_id/default_tables.h), then entries of our own.
std::vector<std::pair<std::string, std::string>> EffectRows() {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const item_id::DefaultEntry& entry : item_id::kDefaultEffects) {
    rows.emplace_back(entry.key, entry.abbr);
  }
  char key[32];
  for (int i = static_cast<int>(rows.size()); i < kListedEntries; ++i) {
    std::snprintf(key, sizeof key, "EFFECT_%04d", i);
    rows.emplace_back(key, "EF");
  }
  return rows;
}

const std::vector<std::pair<std::string, std::string>>& ListedRows() {
  static const auto rows = EffectRows();
  return rows;
}

// Adds the rows beyond the defaults to the loaded effect table, or takes
// them out again so that the other figures see the default table.
void GrowEffectTable(bool grow) {
  const auto& rows = ListedRows();
  for (std::size_t i = std::size(item_id::kDefaultEffects); i < rows.size(); ++i) {
    Step edit{LinkedExport("Effects"), grow ? rows[i].first + "," + rows[i].second : rows[i].first};
    edit.Run();
  }
}

constexpr std::string_view kRowStart = "\x1b[1;36m";

int ListingBySnprintf() {
  constexpr std::string_view kClosing = "\x1b[0m}";
  const auto& rows = ListedRows();
  int length = std::snprintf(
      reply, kReplyCapacity,
      "/showme {\n\n%sEffect Name         Abbreviate As\n%s=================   =============\n",
      "\x1b[1;32m", "\x1b[1;37m");
  for (const auto& [key, abbr] : rows) {
    const int row = std::snprintf(reply + length, kReplyCapacity - static_cast<std::size_t>(length),
                                  "%s%-17s   %s%s\n", kRowStart.data(), key.c_str(), "\x1b[0;36m",
                                  abbr.c_str());
    if (static_cast<std::size_t>(length + row) + kClosing.size() + 1 > kReplyCapacity) break;
    length += row;
  }
  std::memcpy(reply + length, kClosing.data(), kClosing.size() + 1);
  return length + static_cast<int>(kClosing.size());
}

void BM_Listing1000(benchmark::State& state) {
  GrowEffectTable(true);
  Step listing{LinkedExport("Effects"), ""};
  listing.Run();
  const std::size_t allocations_before = bench::AllocationCount();
  for (auto _ : state) {
    listing.Run();
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(bench::AllocationCount() - allocations_before) /
      static_cast<double>(state.iterations());
  state.counters["rows"] = rows_in_one_reply;
  GrowEffectTable(false);
}

void BM_Listing1000_SnprintfPerRow(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ListingBySnprintf());
    benchmark::ClobberMemory();
  }
}

int CountRows(std::string_view listing) {
  int rows = 0;
  for (std::size_t at = listing.find(kRowStart); at != std::string_view::npos;
       at = listing.find(kRowStart, at + 1)) {
    ++rows;
  }
  return rows;
}

// Every figure writes exactly what its baseline writes; checked once
// before anything is timed.
void CheckSameBytes() {
  std::vector<Step> cycle = IdentifyCycle();
  RunAll(cycle);
  const std::string brief(reply);
  if (brief != bench::kCycleReply) {
    Die("the identify cycle gives another brief", brief, bench::kCycleReply);
  }
  bench::BriefBySnprintf(reply, kReplyCapacity);
  if (brief != reply) Die("the brief baseline writes other bytes", reply, brief);

  for (const CustomCase& c : kCustomCases) {
    SetUpCustomItem(c);
    Step custom{LinkedExport("ItemCustom"), c.format};
    custom.Run();
    const std::string formatted(reply);
    c.baseline();
    if (formatted != reply) Die("an ItemCustom baseline writes other bytes", reply, formatted);
  }

  // The memcpy baselines copy what their figure writes.
  for (const auto& [figure, text] :
       {std::pair{kPlainFigure, &PlainText}, std::pair{kEscapedFigure, &EscapedText}}) {
    reply[0] = '\0';
    host_plugin::ReplyWriter writer(reply);
    writer.AppendHostSafe(text());
    written_by_figure[figure] = reply;
  }
  RunCalls(bench::LongestItem(kReplyCapacity));
  Step{LinkedExport("ItemBrief"), "say "}.Run();
  written_by_figure[kLongestBriefFigure] = reply;
  for (const int figure : {kPlainNameBriefFigure, kEscapedNameBriefFigure}) {
    RunCalls(bench::LongNameItem(IsEscapedFigure(figure)));
    Step{LinkedExport("ItemBrief"), "say "}.Run();
    written_by_figure[figure] = reply;
  }
  // For these two, the field that ItemCustom reads and drops or trims.
  written_by_figure[kTakenBackNameFigure] = std::string(bench::kLongFieldSize, 'n');
  written_by_figure[kTrimmedTypeFigure] = bench::LineFeedType();
  Step{LinkedExport("ItemClear"), ""}.Run();

  for (std::size_t kind = 0; kind < std::size(bench::kStreamKinds); ++kind) {
    for (const bool custom : {false, true}) {
      for (const bool plain : {false, true}) {
        const std::string differs = Stream(kind, custom, plain).Check(reply, kReplyCapacity);
        if (!differs.empty()) {
          Die(plain ? "the plain C plug-in gives other bytes" : "the item stream gives other bytes",
              StreamFigureName("", kind, custom), differs);
        }
      }
    }
  }
  Step{LinkedExport("ItemClear"), ""}.Run();

  GrowEffectTable(true);
  Step listing{LinkedExport("Effects"), ""};
  listing.Run();
  const std::string listed(reply);
  GrowEffectTable(false);
  ListingBySnprintf();
  if (listed != reply) Die("the listing baseline writes other bytes", reply, listed);
  rows_in_one_reply = CountRows(listed);
}

void PrintAllocationLine(const std::string& what, double allocations) {
  std::printf("  heap allocations per warm %s: %g (target 0)\n", what.c_str(), allocations);
}

// One warm call of every kind of export: each setter (with a long affect
// name the table lacks, and word lists of known and unknown words), the two
// ID strings, the listings of the default tables, an edit that changes an
// entry (to the text it has, so the tables stay as they are), and the
// texts of Version, Info and Help. Every export of Brevoid.def has one, or
// this does not build.
struct WarmCall {
  std::string_view export_name;
  std::string_view args;
  const char* label = nullptr;  // when the args are too long to print
};

constexpr auto kPlainFormat = [] {
  std::array<char, kPlainFormatSize> format{};
  format.fill('x');
  return format;
}();

constexpr WarmCall kWarmCalls[] = {
    {"ItemClear", ""},
    {"ItemName", "a runed longsword"},
    {"ItemLevel", "25"},
    {"ItemAcap", "2"},
    {"ItemCondition", "excellent"},
    {"ItemType", "WEAPON"},
    {"ItemValue", "850"},
    {"ItemWeight", "12"},
    {"ItemSpellLevel", "30"},
    {"ItemSpellName", "sanctuary armor"},
    {"ItemCharges", "5,10"},
    {"ItemLocations", "take wield"},
    {"ItemDice", "3d6"},
    {"ItemAffect", "HITROLL,2"},
    {"ItemAffect", "SAVING_PARALYSIS,-2"},
    {"ItemAttributes", "ANTI_THIEF TWO_HANDED"},
    {"ItemAttributes", "ANTI_THIEF GLOWING_RUNES_OF_WARDING BLESSED_BY_THE_OLD_GODS"},
    {"ItemEffects", "ANTI-GOOD INVISIBLE"},
    {"ItemEffects", "INVISIBLE SHIMMERING_AURA_OF_FROST HUMMING_WITH_POWER"},
    {"ItemBrief", "say "},
    {"ItemCustom", "say %n: %l %L %a "},
    {"ItemCustom", std::string_view(kPlainFormat.data(), kPlainFormat.size()),
     "ItemCustom {x...} (5000 bytes)"},
    {"Abbr", ""},
    {"Effects", ""},
    {"Affects", ""},
    {"Attributes", ""},
    {"Abbr", "Level,Lev"},
    {"Affects", "HITROLL,hit"},
    {"Version", ""},
    {"CallbackAddress", ""},
    {"Info", ""},
    {"Help", ""},
    {"Help", "Data"},
    {"Help", "ItemCustom"},
};

constexpr bool HasWarmCall(std::string_view export_name) {
  for (const WarmCall& call : kWarmCalls) {
    if (call.export_name == export_name) return true;
  }
  return false;
}
#define DEF_EXPORT(name) \
  static_assert(HasWarmCall(#name), "Brevoid's export " #name " has no warm call in kWarmCalls");
#include "brevoid_exports.inc"
#undef DEF_EXPORT

// Each call runs after the identify cycle of the runed longsword, once to warm it, then
// kCountedCalls times counted.
void PrintWarmAllocations() {
  constexpr int kCountedCalls = 100;
  std::vector<Step> cycle = IdentifyCycle();
  for (const WarmCall& call : kWarmCalls) {
    RunAll(cycle);
    Step step{LinkedExport(call.export_name), std::string(call.args)};
    step.Run();
    const std::size_t allocations_before = bench::AllocationCount();
    for (int i = 0; i < kCountedCalls; ++i) step.Run();
    const double allocations =
        static_cast<double>(bench::AllocationCount() - allocations_before) / kCountedCalls;
    PrintAllocationLine(
        call.label != nullptr
            ? std::string(call.label)
            : std::string(call.export_name).append(" {").append(call.args).append("}"),
        allocations);
  }
}

// The figures are keyed by name, with the benchmark's argument ("offset:65")
// when it has one, and hold each repetition's CPU time.
std::string FigureKey(const benchmark::BenchmarkReporter::Run& run) {
  const std::string& args = run.run_name.args;
  return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
}

std::string OffsetKey(const char* figure, int offset) {
  return std::string(figure) + "/offset:" + std::to_string(offset);
}

// Prints the console report and keeps each figure's CPU time per iteration,
// and the counters, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With --benchmark_display_aggregates_only only the aggregates come
      // here; their median stands in for the repetitions.
      const bool repetition = run.run_type == Run::RT_Iteration;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (run.error_occurred || !(repetition || aggregate)) continue;
      Figure& figure = figures_[FigureKey(run)];
      const double time = run.GetAdjustedCPUTime();
      if (repetition) {
        figure.cpu_times.push_back(time);
      } else if (run.aggregate_name == "median") {
        figure.median_cpu_times.push_back(time);
      } else if (run.aggregate_name == "min") {
        figure.min_cpu_time = time;
      } else if (run.aggregate_name == "max") {
        figure.max_cpu_time = time;
      }
      for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf(
        "\nEach figure against its baseline (median CPU time of the repetitions, same binary and "
        "run):\n");
    for (std::size_t kind = 0; kind < std::size(bench::kStreamKinds); ++kind) {
      for (const bool custom : {false, true}) {
        const std::string to_floor = std::string(custom ? "target <= 1.6" : "target <= 1.5") +
                                     ", the floor, " + std::to_string(bench::kStreamItems) +
                                     " items a run";
        Ratio(StreamFigureName("BM_ItemStream", kind, custom),
              StreamFigureName("BM_ItemStream_Floor", kind, custom), to_floor.c_str());
        Ratio(StreamFigureName("BM_ItemStream", kind, custom),
              StreamFigureName("BM_ItemStream_Snprintf", kind, custom), "the snprintf lines alone");
        Ratio(StreamFigureName("BM_ItemStream", kind, custom),
              StreamFigureName("BM_ItemStream_Plain", kind, custom),
              "target <= 0.35, the plain C plug-in");
      }
    }
    Ratio("BM_IdentifyCycle", "BM_IdentifyCycle_Snprintf", "target <= 0.75");
    for (const CustomCase& c : kCustomCases) {
      Ratio(std::string("BM_ItemCustom/") + c.label,
            std::string("BM_ItemCustom_Snprintf/") + c.label, "");
    }
    PlainFormatRatios();
    Ratio("BM_HostSafe/plain", "BM_Memcpy/plain", "target <= 3.0, memcpy of the same bytes");
    Ratio("BM_HostSafe/escaped", "BM_Memcpy/escaped", "target <= 6.0, memcpy of the output");
    Ratio("BM_ItemBriefName/plain", "BM_Memcpy/plain_name_brief",
          "target <= 6.0, memcpy of the reply");
    Ratio("BM_ItemBriefName/escaped", "BM_Memcpy/escaped_name_brief",
          "target <= 6.0, memcpy of the reply");
    Ratio("BM_ItemBriefLongest", "BM_Memcpy/longest_brief", "target <= 10.0, memcpy of the reply");
    Ratio("BM_ItemCustomDroppedWords/name:4000", "BM_ItemCustomDroppedWords/name:17",
          "target <= 2.0, the same format with a 17-byte name");
    Ratio("BM_ItemCustomDroppedWords/name:64", "BM_ItemCustomDroppedWords/name:17",
          "target <= 1.5, the same format with a 17-byte name");
    Ratio("BM_ItemCustomNameRunWords/name:64", "BM_ItemCustomNameRunWords/name:1",
          "target <= 2.0, the same format with a 1-byte name");
    Ratio("BM_ItemCustomTakenBackName", "BM_Memcpy/taken_back_name",
          "target <= 10.0, memcpy of the field");
    Ratio("BM_ItemCustomTrimmedType", "BM_Memcpy/trimmed_type",
          "target <= 10.0, memcpy of the field");
    Ratio("BM_ItemCustomNameTokens/tokens:2500/backslash:1",
          "BM_ItemCustomNameTokens/tokens:2500/backslash:0",
          "target <= 3.0, the same format with the name a");
    Ratio("BM_ItemCustomNameTokens/tokens:1250/backslash:1",
          "BM_ItemCustomNameTokens/tokens:625/backslash:1", "target <= 2.2, half the tokens");
    Ratio("BM_ItemCustomNameTokens/tokens:2500/backslash:1",
          "BM_ItemCustomNameTokens/tokens:1250/backslash:1", "target <= 2.2, half the tokens");
    for (const int taken_back : {1, 0}) {
      const std::string steps = "/taken_back:" + std::to_string(taken_back);
      Ratio("BM_ItemCustomFieldSteps/field:33" + steps, "BM_ItemCustomFieldSteps/field:32" + steps,
            "target <= 1.3, the same with a 32-byte name");
    }
    for (const std::int64_t size : kBriefRunSizes) {
      const std::string name = "BM_ItemBriefRun/name:" + std::to_string(size);
      Ratio(name + "/backslashes:1", name + "/backslashes:0",
            "target <= 2.0, the same with as many ';'");
    }
    const std::string listing_note = "one full reply: " + std::to_string(rows_in_one_reply) +
                                     " of " + std::to_string(kListedEntries) + " rows";
    Ratio("BM_Listing1000", "BM_Listing1000_SnprintfPerRow", listing_note.c_str());
    PrintCounterAllocations("BM_IdentifyCycle", "allocs_per_cycle", "identify cycle");
    PrintCounterAllocations("BM_Listing1000", "allocs_per_call",
                            "Effects listing of " + std::to_string(kListedEntries) + " entries");
  }

 private:
  struct Figure {
    std::vector<double> cpu_times;
    std::vector<double> median_cpu_times;
    double min_cpu_time = 0, max_cpu_time = 0;
    std::map<std::string, double> counters;
    double Min() const {
      return cpu_times.empty() ? min_cpu_time
                               : *std::min_element(cpu_times.begin(), cpu_times.end());
    }
    double Max() const {
      return cpu_times.empty() ? max_cpu_time
                               : *std::max_element(cpu_times.begin(), cpu_times.end());
    }
    double Median() const {
      std::vector<double> sorted = cpu_times.empty() ? median_cpu_times : cpu_times;
      std::sort(sorted.begin(), sorted.end());
      const std::size_t middle = sorted.size() / 2;
      return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
  };

  const Figure* Find(const std::string& name) const {
    const auto figure = figures_.find(name);
    return figure == figures_.end() ? nullptr : &figure->second;
  }

  void PrintRatioLine(const std::string& name, double time, double baseline_time,
                      const char* note) const {
    std::printf("  %-50s %9.1f ns vs %9.1f ns  ratio %5.2f  %s\n", name.c_str(), time,
                baseline_time, time / baseline_time, note);
  }

  // The ratio of the medians, then the least and the most time of the
  // figure's repetitions and of its baseline's.
  void Ratio(const std::string& name, const std::string& baseline, const char* note) const {
    const Figure* figure = Find(name);
    const Figure* base = Find(baseline);
    if (figure == nullptr || base == nullptr) return;
    PrintRatioLine(name, figure->Median(), base->Median(), note);
    std::printf("  %-50s %9.1f-%.1f ns vs %.1f-%.1f ns (min-max)\n", "", figure->Min(),
                figure->Max(), base->Min(), base->Max());
  }

  // ItemCustom against memcpy at every offset of the sweep: the offset of
  // the median ratio, of the worst ratio, and where ItemCustom is slowest.
  void PlainFormatRatios() const {
    struct AtOffset {
      double ratio, time, baseline_time;
      int offset;
    };
    std::vector<AtOffset> swept;
    for (int offset = 0; offset <= kLastFormatOffset; offset += kFormatOffsetStep) {
      const Figure* figure = Find(OffsetKey("BM_ItemCustom_Plain5000", offset));
      const Figure* base = Find(OffsetKey("BM_Memcpy5000", offset));
      if (figure == nullptr || base == nullptr) continue;
      swept.push_back(
          {figure->Median() / base->Median(), figure->Median(), base->Median(), offset});
    }
    if (swept.empty()) return;
    std::sort(swept.begin(), swept.end(),
              [](const AtOffset& a, const AtOffset& b) { return a.ratio < b.ratio; });
    const AtOffset& median = swept[swept.size() / 2];
    const AtOffset& worst = swept.back();
    const AtOffset& slowest =
        *std::max_element(swept.begin(), swept.end(),
                          [](const AtOffset& a, const AtOffset& b) { return a.time < b.time; });
    const std::string of_offsets = " of " + std::to_string(swept.size()) + " offsets (offset ";
    const std::string median_note =
        "target <= 3.0, median" + of_offsets + std::to_string(median.offset) + ")";
    const std::string worst_note = "worst ratio" + of_offsets + std::to_string(worst.offset) + ")";
    const std::string slowest_note = "slowest" + of_offsets + std::to_string(slowest.offset) + ")";
    PrintRatioLine("BM_ItemCustom_Plain5000", median.time, median.baseline_time,
                   median_note.c_str());
    PrintRatioLine("BM_ItemCustom_Plain5000/worst_offset", worst.time, worst.baseline_time,
                   worst_note.c_str());
    PrintRatioLine("BM_ItemCustom_Plain5000/slowest_offset", slowest.time, slowest.baseline_time,
                   slowest_note.c_str());
  }

  void PrintCounterAllocations(const char* name, const char* counter,
                               const std::string& what) const {
    const Figure* figure = Find(name);
    if (figure == nullptr || figure->counters.count(counter) == 0) return;
    PrintAllocationLine(what, figure->counters.at(counter));
  }

  std::map<std::string, Figure> figures_;
};

// The least and the most CPU time of the repetitions, beside Google
// Benchmark's own mean, median and spread.
void WithMinAndMax(benchmark::internal::Benchmark* figure) {
  figure
      ->ComputeStatistics("min",
                          [](const std::vector<double>& times) {
                            return *std::min_element(times.begin(), times.end());
                          })
      ->ComputeStatistics("max", [](const std::vector<double>& times) {
        return *std::max_element(times.begin(), times.end());
      });
}

void RegisterAtOffset(const char* name, void (*figure)(benchmark::State&), int offset) {
  benchmark::RegisterBenchmark(name, figure)
      ->ArgName("offset")
      ->Arg(offset)
      ->MinTime(kSweepMinTime);
}

}  // namespace

BENCHMARK(BM_IdentifyCycle)->Apply(WithMinAndMax);
BENCHMARK(BM_IdentifyCycle_Snprintf)->Apply(WithMinAndMax);
BENCHMARK(BM_Listing1000)->Apply(WithMinAndMax);
BENCHMARK(BM_Listing1000_SnprintfPerRow)->Apply(WithMinAndMax);
BENCHMARK(BM_ItemBriefLongest)->Apply(WithMinAndMax);
BENCHMARK(BM_ItemCustomDroppedWords)
    ->ArgName("name")
    ->Arg(4000)
    ->Arg(64)
    ->Arg(17)
    ->Apply(WithMinAndMax);
BENCHMARK(BM_ItemCustomNameRunWords)->ArgName("name")->Arg(64)->Arg(1)->Apply(WithMinAndMax);
BENCHMARK(BM_ItemCustomTakenBackName)->Apply(WithMinAndMax);
BENCHMARK(BM_ItemCustomTrimmedType)->Apply(WithMinAndMax);
BENCHMARK(BM_ItemCustomFieldSteps)
    ->ArgNames({"field", "taken_back"})
    ->ArgsProduct({{32, 33}, {1, 0}})
    ->Apply(WithMinAndMax);
BENCHMARK(BM_ItemBriefRun)
    ->ArgNames({"name", "backslashes"})
    ->ArgsProduct({kBriefRunSizes, {1, 0}})
    ->Apply(WithMinAndMax);
BENCHMARK(BM_ItemCustomNameTokens)
    ->ArgNames({"tokens", "backslash"})
    ->ArgsProduct({{625, 1250, 2500}, {1, 0}})
    ->Apply(WithMinAndMax);

int main(int argc, char** argv) {
  for (std::size_t kind = 0; kind < std::size(bench::kStreamKinds); ++kind) {
    for (const bool custom : {false, true}) {
      for (const auto& [figure, run] :
           {std::pair{"BM_ItemStream", &BM_ItemStream},
            std::pair{"BM_ItemStream_Floor", &BM_ItemStream_Floor},
            std::pair{"BM_ItemStream_Plain", &BM_ItemStream_Plain},
            std::pair{"BM_ItemStream_Snprintf", &BM_ItemStream_Snprintf}}) {
        WithMinAndMax(benchmark::RegisterBenchmark(StreamFigureName(figure, kind, custom).c_str(),
                                                   run, kind, custom));
      }
    }
  }
  for (const CustomCase& c : kCustomCases) {
    WithMinAndMax(benchmark::RegisterBenchmark((std::string("BM_ItemCustom/") + c.label).c_str(),
                                               BM_ItemCustom, &c));
    WithMinAndMax(benchmark::RegisterBenchmark(
        (std::string("BM_ItemCustom_Snprintf/") + c.label).c_str(), BM_ItemCustom_Snprintf, &c));
  }
  // Each offset's figure right before its baseline, so that both see the
  // machine in the same state.
  for (int offset = 0; offset <= kLastFormatOffset; offset += kFormatOffsetStep) {
    RegisterAtOffset("BM_ItemCustom_Plain5000", BM_ItemCustom_Plain5000, offset);
    RegisterAtOffset("BM_Memcpy5000", BM_Memcpy5000, offset);
  }
  WithMinAndMax(benchmark::RegisterBenchmark("BM_HostSafe/plain", BM_HostSafe, &PlainText));
  WithMinAndMax(benchmark::RegisterBenchmark("BM_Memcpy/plain", BM_Memcpy, kPlainFigure));
  WithMinAndMax(benchmark::RegisterBenchmark("BM_HostSafe/escaped", BM_HostSafe, &EscapedText));
  WithMinAndMax(benchmark::RegisterBenchmark("BM_Memcpy/escaped", BM_Memcpy, kEscapedFigure));
  WithMinAndMax(
      benchmark::RegisterBenchmark("BM_Memcpy/longest_brief", BM_Memcpy, kLongestBriefFigure));
  WithMinAndMax(benchmark::RegisterBenchmark("BM_ItemBriefName/plain", BM_ItemBriefName,
                                             kPlainNameBriefFigure));
  WithMinAndMax(
      benchmark::RegisterBenchmark("BM_Memcpy/plain_name_brief", BM_Memcpy, kPlainNameBriefFigure));
  WithMinAndMax(benchmark::RegisterBenchmark("BM_ItemBriefName/escaped", BM_ItemBriefName,
                                             kEscapedNameBriefFigure));
  WithMinAndMax(benchmark::RegisterBenchmark("BM_Memcpy/escaped_name_brief", BM_Memcpy,
                                             kEscapedNameBriefFigure));
  WithMinAndMax(
      benchmark::RegisterBenchmark("BM_Memcpy/taken_back_name", BM_Memcpy, kTakenBackNameFigure));
  WithMinAndMax(
      benchmark::RegisterBenchmark("BM_Memcpy/trimmed_type", BM_Memcpy, kTrimmedTypeFigure));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckSameBytes();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  PrintWarmAllocations();
  benchmark::Shutdown();
  return 0;
}
