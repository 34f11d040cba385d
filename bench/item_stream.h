// A stream of generated items, as players meet them, for the speed figures
// of the identify cycle on more than one item: a fixed seed gives the same
// items on every run and every platform. Each item comes with the replies
// that its ItemBrief and its ItemCustom must give, worked out by a model of
// the plug-in's rules that knows the default tables, and with the one
// printf call per reply that writes the same bytes from the fields already
// stored: the baseline. The Google Benchmark figures, the instruction count
// and the DLL timing all take this stream.
#ifndef BENCH_ITEM_STREAM_H_
#define BENCH_ITEM_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/long_items.h"
#include "host_plugin/plugin_export.h"
#include "judge/id_string_model.h"

namespace bench {

// The most field texts one printed line takes.
inline constexpr std::size_t kMostLineTexts = 24;

using judge::PrintedLine;

// One generated item: the calls that identify it (ItemClear, then one
// setter per property it has), the ItemBrief and ItemCustom calls, and
// what each of those two replies.
struct StreamItem {
  std::vector<NamedCall> setters;
  NamedCall brief_call;
  NamedCall custom_call;
  std::string brief;
  std::string custom;
  PrintedLine brief_line;
  PrintedLine custom_line;
};

inline constexpr std::size_t kStreamItems = 1000;
inline constexpr std::uint32_t kStreamSeed = 20261226;
// Another seed, for the same mix on other items.
inline constexpr std::uint32_t kOtherStreamSeed = 7;

// What a stream's items hold. kGame: names of 5 to 80 bytes from game-like
// words, some with bytes the host-safe form escapes; 0 to 10 ItemAffect
// calls, half of their names in the affects table; attribute and effect
// lists of 0 to 14 words, half of them table keys; level, locations, AC,
// dice and condition each present or not; the type, value, weight, spells
// and charges that the guide's ItemCustom formats show; one of those
// formats each. The next four change one thing: names of 3 to 16 bytes, or
// of 200 to 2000; no affect or word in a table, or every one. The last
// three are streams of distinct items, as a game sends the most of them:
// names of 10 to 40 bytes of which none, a tenth or three tenths are bytes
// that the host-safe form escapes, two affects, and lists of 9 to 11 words
// each, about 20 an item.
enum class StreamMix {
  kGame,
  kShortNames,
  kLongNames,
  kNoTableHits,
  kEveryWordAHit,
  kDistinctNoneEscaped,
  kDistinctTenthEscaped,
  kDistinctThreeTenthsEscaped,
};

// The streams that the figures time: the project's stream first, then the
// same mix from another seed and each other mix. `label` names the
// stream's figures: BM_ItemStream/custom:N for the first, and
// BM_ItemStream/LABEL/custom:N for the others.
struct StreamKind {
  StreamMix mix;
  std::uint32_t seed;
  const char* label;
};
inline constexpr StreamKind kStreamKinds[] = {
    {StreamMix::kGame, kStreamSeed, ""},
    {StreamMix::kGame, kOtherStreamSeed, "game_seed_7"},
    {StreamMix::kShortNames, kStreamSeed, "short_names"},
    {StreamMix::kLongNames, kStreamSeed, "long_names"},
    {StreamMix::kNoTableHits, kStreamSeed, "no_table_hits"},
    {StreamMix::kEveryWordAHit, kStreamSeed, "every_word_a_hit"},
    {StreamMix::kDistinctNoneEscaped, kStreamSeed, "distinct_escaped_0"},
    {StreamMix::kDistinctTenthEscaped, kStreamSeed, "distinct_escaped_10"},
    {StreamMix::kDistinctThreeTenthsEscaped, kStreamSeed, "distinct_escaped_30"}};

// The name of a stream figure: `figure` ("BM_ItemStream" and so on), the
// kind's label, and whether the stream has ItemCustom.
std::string StreamFigureName(const char* figure, const StreamKind& kind, bool custom);

// The stream: `count` items of `mix` from `seed`.
std::vector<StreamItem> ItemStream(StreamMix mix = StreamMix::kGame,
                                   std::uint32_t seed = kStreamSeed,
                                   std::size_t count = kStreamItems);

// Writes a line into `reply` (room for `capacity` bytes) with one call of
// `print`, a function of snprintf's shape: `format` with the first
// kMostLineTexts of `texts`. Returns what `print` returns.
template <typename Print>
int PrintLine(Print print, const char* format, const char* const* a, char* reply,
              std::size_t capacity) {
  return print(reply, capacity, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
               a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21],
               a[22], a[23]);
}

// PrintLine with the C library's snprintf.
int PrintLineBySnprintf(const char* format, const char* const* texts, char* reply,
                        std::size_t capacity);

// The stream laid out as a host hands its calls over, for the timings: the
// args of every call in one buffer and the calls in call order in one
// array (each item's setters and ItemBrief, then its ItemCustom when the
// stream has it), and the baseline's formats and texts the same way, one
// line per reply, so that neither figure depends on where the harness's
// pieces lie in memory.
class FlatStream {
 public:
  struct Call {
    host_abi::ExportFunction* function;
    char* args;
  };
  struct Line {
    const char* format;
    const char* const* texts;  // kMostLineTexts of them, those past the line's ""
  };
  // A step of the floor: a setter's args copied into its field's buffer
  // (`line` is nullptr), or the line of an ID string's reply.
  struct FloorStep {
    const char* args;
    char* field;
    const Line* line;
  };
  using Resolve = std::function<host_abi::ExportFunction*(const std::string& export_name)>;

  // `resolve` gives the export of a name.
  FlatStream(const std::vector<StreamItem>& items, bool custom, const Resolve& resolve);
  FlatStream(const FlatStream&) = delete;
  FlatStream& operator=(const FlatStream&) = delete;

  const std::vector<Call>& calls() const { return calls_; }
  const std::vector<Line>& lines() const { return lines_; }
  // The floor of the calls: in call order, each setter's args copied into
  // a buffer of its own export's field, each ID string's reply printed from
  // its line. The least that any plug-in does: it has to read each argument
  // and keep it, and to write each reply.
  const std::vector<FloorStep>& floor() const { return floor_; }

  // Makes every call and prints every line with snprintf into `reply`,
  // checking each ItemBrief and ItemCustom reply and each line against the
  // model's bytes. Returns "" when all agree, or what differs.
  std::string Check(char* reply, std::size_t capacity) const;

 private:
  std::vector<char> args_;
  std::vector<char> line_bytes_;
  std::vector<const char*> texts_;
  std::vector<Call> calls_;
  std::vector<Line> lines_;
  std::vector<FloorStep> floor_;
  std::map<std::string, std::vector<char>> field_buffers_;
  // The model's reply after each call (nullptr for a setter) and line.
  std::vector<const std::string*> call_replies_;
  std::vector<const std::string*> line_texts_;
};

// Runs the floor of `stream` once, each line printed by
// PrintLineBySnprintf into `reply`.
void RunFloor(const FlatStream& stream, char* reply, std::size_t capacity);

}  // namespace bench

#endif  // BENCH_ITEM_STREAM_H_
