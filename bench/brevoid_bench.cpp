// Brevoid's hot paths, each beside a baseline that writes the same bytes,
// in the same binary and run. The exports are linked in and called as the
// host calls them (args, a reply buffer of HOST_REPLY_CAPACITY bytes that
// holds "" when the call begins). Before the run every figure's output is
// checked against its baseline's, byte for byte; after it the ratio of each
// figure to its baseline is printed, with the heap allocations of one warm
// identify cycle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/allocation_counter.h"
#include "host_plugin/plugin_export.h"

HOST_PLUGIN_EXPORT(ItemClear);
HOST_PLUGIN_EXPORT(ItemName);
HOST_PLUGIN_EXPORT(ItemLevel);
HOST_PLUGIN_EXPORT(ItemLocations);
HOST_PLUGIN_EXPORT(ItemAcap);
HOST_PLUGIN_EXPORT(ItemDice);
HOST_PLUGIN_EXPORT(ItemAffect);
HOST_PLUGIN_EXPORT(ItemAttributes);
HOST_PLUGIN_EXPORT(ItemEffects);
HOST_PLUGIN_EXPORT(ItemCondition);
HOST_PLUGIN_EXPORT(ItemType);
HOST_PLUGIN_EXPORT(ItemValue);
HOST_PLUGIN_EXPORT(ItemWeight);
HOST_PLUGIN_EXPORT(ItemBrief);
HOST_PLUGIN_EXPORT(ItemCustom);
HOST_PLUGIN_EXPORT(Effects);

namespace {

using host_plugin::ExportFunction;
using host_plugin::kReplyCapacity;

char reply[kReplyCapacity];

// One export call with its own writable copy of the args, as the host has.
struct Step {
  ExportFunction* function;
  std::string args;

  void Run() {
    reply[0] = '\0';
    function(args.data(), reply);
  }
};

void RunAll(std::vector<Step>& steps) {
  for (Step& step : steps) step.Run();
}

[[noreturn]] void Die(const char* what, std::string_view got, std::string_view expected) {
  std::fprintf(stderr, "%s\n  got:      %.*s\n  expected: %.*s\n", what,
               static_cast<int>(got.size()), got.data(), static_cast<int>(expected.size()),
               expected.data());
  std::exit(1);
}

// The worked example, as the host scripts feed it in: ItemClear, one setter
// per captured property, then ItemBrief {say }.
std::vector<Step> IdentifyCycle() {
  return {{&ItemClear, ""},
          {&ItemName, "a runed longsword"},
          {&ItemLevel, "25"},
          {&ItemLocations, "take wield"},
          {&ItemAcap, "2"},
          {&ItemDice, "3d6"},
          {&ItemAffect, "HITROLL,2"},
          {&ItemAffect, "DAMROLL,3"},
          {&ItemAttributes, "ANTI_THIEF TWO_HANDED"},
          {&ItemEffects, "ANTI-GOOD INVISIBLE"},
          {&ItemCondition, "excellent"},
          {&ItemType, "WEAPON"},
          {&ItemValue, "850"},
          {&ItemWeight, "12"},
          {&ItemBrief, "say "}};
}

constexpr std::string_view kWorkedBrief =
    "say a runed longsword: Lev(25) Loc(take wield) Ac(2) 3d6 hit(2) dam(3) !T 2H AG INV "
    "Cond(excellent)";

// The worked item's fields already split, as a baseline gets them. Read
// through Opaque() so the compiler cannot fold them into the format.
struct SplitFields {
  const char* command = "say ";
  const char* name = "a runed longsword";
  const char* level = "25";
  const char* locations = "take wield";
  const char* acap = "2";
  const char* dice_count = "3";
  const char* dice_sides = "6";
  const char* affect_name1 = "hit";
  const char* affect_mod1 = "2";
  const char* affect_name2 = "dam";
  const char* affect_mod2 = "3";
  const char* attributes = "!T 2H";
  const char* effects = "AG INV";
  const char* condition = "excellent";
  const char* value = "850";
  const char* weight = "12";
};

SplitFields split_fields;

const SplitFields& Opaque() {
  const SplitFields* fields = &split_fields;
  benchmark::DoNotOptimize(fields);
  return *fields;
}

int BriefBySnprintf() {
  const SplitFields& f = Opaque();
  return std::snprintf(
      reply, kReplyCapacity, "%s%s: Lev(%s) Loc(%s) Ac(%s) %sd%s %s(%s) %s(%s) %s %s Cond(%s)",
      f.command, f.name, f.level, f.locations, f.acap, f.dice_count, f.dice_sides, f.affect_name1,
      f.affect_mod1, f.affect_name2, f.affect_mod2, f.attributes, f.effects, f.condition);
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
    benchmark::DoNotOptimize(BriefBySnprintf());
    benchmark::ClobberMemory();
  }
}

// ItemCustom's worked formats: the worked item with its effects, affects
// and condition empty, and one more field emptied per format.
struct CustomCase {
  const char* label;
  Step emptying;  // the setter call that empties this case's extra field
  const char* format;
  std::string_view expected;
  int (*baseline)();
};

const CustomCase kCustomCases[] = {
    {"name_level_locations_attributes",
     {&ItemLocations, ""},
     "say %n: %l %L %a ",
     "say a runed longsword: 25 !T 2H",
     [] {
       const SplitFields& f = Opaque();
       return std::snprintf(reply, kReplyCapacity, "say %s: %s %s", f.name, f.level, f.attributes);
     }},
    {"empty_level_word",
     {&ItemLevel, ""},
     "say %n Lv(%l) Wt(%w)",
     "say a runed longsword Wt(12)",
     [] {
       const SplitFields& f = Opaque();
       return std::snprintf(reply, kReplyCapacity, "say %s Wt(%s)", f.name, f.weight);
     }},
    {"empty_dice_word",
     {&ItemDice, "3"},
     "say %n %d/%D %v",
     "say a runed longsword 850",
     [] {
       const SplitFields& f = Opaque();
       return std::snprintf(reply, kReplyCapacity, "say %s %s", f.name, f.value);
     }},
    {"cut_into_the_name",
     {&ItemCondition, ""},
     "say %n:%c",
     "say a runed",
     [] {
       const SplitFields& f = Opaque();
       return std::snprintf(reply, kReplyCapacity, "say %.*s", 7, f.name);
     }},
    {"percent_signs",
     {&ItemCondition, ""},
     "say %n: 50%% %x 100% done %",
     "say a runed longsword: 50%% %x 100% done %",
     [] {
       const SplitFields& f = Opaque();
       return std::snprintf(reply, kReplyCapacity, "say %s: 50%%%% %%x 100%% done %%", f.name);
     }},
};

void SetUpCustomItem(const CustomCase& c) {
  std::vector<Step> item = {{&ItemClear, ""},
                            {&ItemName, "a runed longsword"},
                            {&ItemLevel, "25"},
                            {&ItemLocations, "take wield"},
                            {&ItemAcap, "2"},
                            {&ItemDice, "3d6"},
                            {&ItemAttributes, "ANTI_THIEF TWO_HANDED"},
                            {&ItemType, "WEAPON"},
                            {&ItemValue, "850"},
                            {&ItemWeight, "12"}};
  RunAll(item);
  Step emptying = c.emptying;
  emptying.Run();
}

void BM_ItemCustom(benchmark::State& state, const CustomCase* c) {
  SetUpCustomItem(*c);
  Step custom{&ItemCustom, c->format};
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

constexpr std::size_t kPlainFormatSize = 5000;

void BM_ItemCustom_Plain5000(benchmark::State& state) {
  Step custom{&ItemCustom, std::string(kPlainFormatSize, 'x')};
  for (auto _ : state) {
    custom.Run();
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainFormatSize));
}

void BM_Memcpy5000(benchmark::State& state) {
  const std::string source(kPlainFormatSize, 'x');
  for (auto _ : state) {
    const char* from = source.data();
    benchmark::DoNotOptimize(from);
    std::memcpy(reply, from, kPlainFormatSize);
    reply[kPlainFormatSize] = '\0';
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainFormatSize));
}

// The listing of an effect table grown to 1000 entries. It is cut at the
// reply's capacity after whole rows, so the baseline writes the same rows.
constexpr int kListedEntries = 1000;

std::vector<std::pair<std::string, std::string>> EffectRows() {
  std::vector<std::pair<std::string, std::string>> rows = {
      {"ANTI-GOOD", "AG"},  {"ANTI-EVIL", "AE"},  {"ANTI-NEUTRAL", "AN"}, {"SMITE-GOOD", "SG"},
      {"SMITE-EVIL", "SE"}, {"INVISIBLE", "INV"}, {"NO_RENT", "!RENT"}};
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
  for (std::size_t i = 7; i < rows.size(); ++i) {
    Step edit{&Effects, grow ? rows[i].first + "," + rows[i].second : rows[i].first};
    edit.Run();
  }
}

int ListingBySnprintf() {
  constexpr std::string_view kClosing = "\x1b[0m}";
  const auto& rows = ListedRows();
  int length = std::snprintf(
      reply, kReplyCapacity,
      "/showme {\n\n%sEffect Name         Abbreviate As\n%s=================   =============\n",
      "\x1b[1;32m", "\x1b[1;37m");
  for (const auto& [key, abbr] : rows) {
    const int row =
        std::snprintf(reply + length, kReplyCapacity - static_cast<std::size_t>(length),
                      "%s%-17s   %s%s\n", "\x1b[1;36m", key.c_str(), "\x1b[0;36m", abbr.c_str());
    if (static_cast<std::size_t>(length + row) + kClosing.size() + 1 > kReplyCapacity) break;
    length += row;
  }
  std::memcpy(reply + length, kClosing.data(), kClosing.size() + 1);
  return length + static_cast<int>(kClosing.size());
}

void BM_Listing1000(benchmark::State& state) {
  GrowEffectTable(true);
  Step listing{&Effects, ""};
  for (auto _ : state) {
    listing.Run();
    benchmark::DoNotOptimize(reply);
    benchmark::ClobberMemory();
  }
  GrowEffectTable(false);
}

void BM_Listing1000_SnprintfPerRow(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ListingBySnprintf());
    benchmark::ClobberMemory();
  }
}

// Every figure writes exactly what its baseline writes; checked once
// before anything is timed.
void CheckSameBytes() {
  std::vector<Step> cycle = IdentifyCycle();
  RunAll(cycle);
  const std::string brief(reply);
  if (brief != kWorkedBrief) Die("the identify cycle gives another brief", brief, kWorkedBrief);
  BriefBySnprintf();
  if (brief != reply) Die("the brief baseline writes other bytes", reply, brief);

  for (const CustomCase& c : kCustomCases) {
    SetUpCustomItem(c);
    Step custom{&ItemCustom, c.format};
    custom.Run();
    const std::string formatted(reply);
    if (formatted != c.expected) Die("ItemCustom gives another text", formatted, c.expected);
    c.baseline();
    if (formatted != reply) Die("an ItemCustom baseline writes other bytes", reply, formatted);
  }

  Step plain{&ItemCustom, std::string(kPlainFormatSize, 'x')};
  plain.Run();
  if (std::string_view(reply) != plain.args) Die("the plain format is not copied", reply, "x...");

  GrowEffectTable(true);
  Step listing{&Effects, ""};
  listing.Run();
  const std::string listed(reply);
  GrowEffectTable(false);
  ListingBySnprintf();
  if (listed != reply) Die("the listing baseline writes other bytes", reply, listed);
}

// Prints the console report and keeps each figure's mean CPU time per
// iteration, and the counters, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Figure& figure = figures_[run.benchmark_name()];
      figure.cpu_time_sum += run.GetAdjustedCPUTime();
      ++figure.runs;
      for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nEach figure against its baseline (mean CPU time, same binary and run):\n");
    Ratio("BM_IdentifyCycle", "BM_IdentifyCycle_Snprintf", "target <= 1.0");
    for (const CustomCase& c : kCustomCases) {
      Ratio(std::string("BM_ItemCustom/") + c.label,
            std::string("BM_ItemCustom_Snprintf/") + c.label, "");
    }
    Ratio("BM_ItemCustom_Plain5000", "BM_Memcpy5000", "target <= 3.0");
    Ratio("BM_Listing1000", "BM_Listing1000_SnprintfPerRow", "");
    const auto cycle = figures_.find("BM_IdentifyCycle");
    if (cycle != figures_.end() && cycle->second.counters.count("allocs_per_cycle") != 0) {
      std::printf("  heap allocations per warm identify cycle: %g (target 0)\n",
                  cycle->second.counters.at("allocs_per_cycle"));
    }
  }

 private:
  struct Figure {
    double cpu_time_sum = 0;
    int runs = 0;
    std::map<std::string, double> counters;
    double Mean() const { return cpu_time_sum / runs; }
  };

  void Ratio(const std::string& name, const std::string& baseline, const char* target) const {
    const auto figure = figures_.find(name);
    const auto base = figures_.find(baseline);
    if (figure == figures_.end() || base == figures_.end()) return;
    std::printf("  %-50s %9.1f ns vs %9.1f ns  ratio %5.2f  %s\n", name.c_str(),
                figure->second.Mean(), base->second.Mean(),
                figure->second.Mean() / base->second.Mean(), target);
  }

  std::map<std::string, Figure> figures_;
};

}  // namespace

BENCHMARK(BM_IdentifyCycle);
BENCHMARK(BM_IdentifyCycle_Snprintf);
BENCHMARK(BM_ItemCustom_Plain5000);
BENCHMARK(BM_Memcpy5000);
BENCHMARK(BM_Listing1000);
BENCHMARK(BM_Listing1000_SnprintfPerRow);

int main(int argc, char** argv) {
  for (const CustomCase& c : kCustomCases) {
    benchmark::RegisterBenchmark((std::string("BM_ItemCustom/") + c.label).c_str(), BM_ItemCustom,
                                 &c);
    benchmark::RegisterBenchmark((std::string("BM_ItemCustom_Snprintf/") + c.label).c_str(),
                                 BM_ItemCustom_Snprintf, &c);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckSameBytes();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
