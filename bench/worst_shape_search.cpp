// A search for the shape of call whose cost follows its input least: it
// sets up items of random fields (random lengths up to what the host's
// args hold, runs of the bytes that steer the host-safe form and the
// formatter), then times one call on the item (a setter, ItemBrief or
// ItemCustom with a random format), and reports the shapes with the worst
// time per byte that the call reads and writes, the worst of each export. Random shapes first, then
// the worst ones found are changed one step at a time (a field or the
// format doubled or halved, its bytes made another kind) for as long as
// that makes them worse. Each time is the least of three timings of as
// many calls as take 50 us, and per byte it is set against memcpy's time
// per byte of the same 8 KiB in the same run.
//
// Bytes a call reads and writes: its args, its reply, and the args of the
// setters of the fields it shows (ItemBrief: every field of the brief;
// ItemCustom: each field whose token its format has). A call's fixed cost
// counts as kCallBytes bytes, so that an empty call is no shape of its own.
//
// Usage: worst_shape_search [TRIES [SEED]]
//   TRIES  shapes tried at random, and as many again by changing the worst
//          (default 2000)
//   SEED   the random seed (default 1)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/linked_exports.h"
#include "host_plugin/plugin_export.h"

namespace {

using host_abi::kReplyCapacity;

constexpr std::size_t kCallBytes = 64;
constexpr std::size_t kMostArgs = kReplyCapacity - 1;
constexpr int kWorstKept = 5;

char reply[kReplyCapacity];

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
  std::size_t Below(std::size_t below) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::size_t>(state_ % below);
  }

 private:
  std::uint64_t state_;
};

// The kinds of byte a field text is made of: each kind is the bytes it
// draws from.
constexpr std::string_view kByteKinds[] = {
    "n",              // plain, one byte
    "abcdefghij",     // plain
    "word ",          // words and spaces
    ";",              // each an escape pair
    "\\",             // backslashes
    "{};@\\",         // every escaped byte
    "\n",             // line feeds, written as spaces
    "\r\n ",          // line ends and spaces
    " \t",            // white space
    "/ ",             // a command start after white space
    "%",              // percent signs
    "a;b\\c\nd /e{",  // a mix
    "\xe9\x9b\x80",   // high bytes
};
constexpr std::size_t kSizes[] = {0, 1, 5, 17, 31, 33, 64, 65, 200, 1000, 4000, 8191};

// The setters, by the token letters of the fields each sets.
struct Setter {
  const char* name;
  const char* letters;
};
constexpr Setter kSetters[] = {
    {"ItemName", "n"},    {"ItemLevel", "l"},     {"ItemLocations", "L"},  {"ItemAcap", "A"},
    {"ItemDice", "dD"},   {"ItemAffect", "fm"},   {"ItemAffect", "FM"},    {"ItemAttributes", "a"},
    {"ItemEffects", "e"}, {"ItemCondition", "c"}, {"ItemType", "t"},       {"ItemValue", "v"},
    {"ItemWeight", "w"},  {"ItemSpellName", "s"}, {"ItemSpellLevel", "S"}, {"ItemCharges", "hH"},
};
constexpr std::string_view kBriefLetters = "nlLAdDfmFMaec";
constexpr std::string_view kFormatPieces[] = {
    "%n",  "%s", "%l", "%c", "%d", "%D", "%a", "%e", "%t", "%f",    "%%",   "% ",
    "%\\", "%x", " ",  "  ", "w",  "ab", "(",  ")",  "%",  "%n%s ", "%s%n", "x%t%s"};

// A text of `size` bytes, each of a kind's bytes.
struct TextShape {
  std::size_t size = 0;
  std::size_t kind = 0;

  std::string Text() const {
    const std::string_view bytes = kByteKinds[kind];
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += bytes[i % bytes.size()];
    return text;
  }
};

// One call on one item: the item's setters' texts and the probed call.
struct Shape {
  TextShape fields[std::size(kSetters)];
  int probed = -1;                  // a setter's index, or -1 for ItemBrief, -2 for ItemCustom
  std::vector<std::size_t> format;  // ItemCustom's format as pieces
  std::size_t format_copies = 1;    // the pieces repeated as often

  std::string Format() const {
    std::string text;
    for (std::size_t copy = 0; copy < format_copies && text.size() < kMostArgs; ++copy) {
      for (const std::size_t piece : format) text += kFormatPieces[piece];
    }
    if (text.size() > kMostArgs) text.resize(kMostArgs);
    return text;
  }

  // The args of setter `i`, with what makes ItemAffect, ItemDice and
  // ItemCharges store both their fields.
  std::string SetterArgs(std::size_t i) const {
    const std::string text = fields[i].Text();
    const std::string_view name = kSetters[i].name;
    std::string args = name == "ItemAffect"    ? text + ",2"
                       : name == "ItemDice"    ? "3d" + text
                       : name == "ItemCharges" ? "5," + text
                                               : text;
    if (args.size() > kMostArgs) args.resize(kMostArgs);
    return args;
  }

  std::string ProbedName() const {
    return probed == -1 ? "ItemBrief" : probed == -2 ? "ItemCustom" : kSetters[probed].name;
  }
  std::string ProbedArgs() const {
    if (probed == -1) return "say ";
    if (probed == -2) return Format();
    return SetterArgs(static_cast<std::size_t>(probed));
  }

  // The bytes of the fields the probed call reads.
  std::size_t FieldBytesRead() const {
    std::string_view letters;
    std::string format;
    if (probed == -1) {
      letters = kBriefLetters;
    } else if (probed == -2) {
      format = Format();
      letters = format;
    } else {
      return 0;
    }
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < std::size(kSetters); ++i) {
      const std::string_view set = kSetters[i].letters;
      const bool read = std::any_of(set.begin(), set.end(), [&](char letter) {
        return probed == -1 ? letters.find(letter) != std::string_view::npos
                            : format.find(std::string("%") + letter) != std::string::npos;
      });
      if (read) bytes += fields[i].size;
    }
    return bytes;
  }
};

void Call(const char* name, std::string args) {
  reply[0] = '\0';
  bench::LinkedExport(name)(args.data(), reply);
}

void SetUp(const Shape& shape) {
  Call("ItemClear", "");
  for (std::size_t i = 0; i < std::size(kSetters); ++i) {
    if (shape.fields[i].size > 0) Call(kSetters[i].name, shape.SetterArgs(i));
  }
}

double Now() {
  return std::chrono::duration<double, std::nano>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The least of three timings, in ns per call, of as many calls of `body` as
// take 50 us.
template <typename Body>
double NsPerCall(Body body) {
  int calls = 1;
  for (;;) {
    const double start = Now();
    for (int i = 0; i < calls; ++i) body();
    if (Now() - start >= 50'000 || calls >= (1 << 16)) break;
    calls *= 4;
  }
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    const double start = Now();
    for (int i = 0; i < calls; ++i) body();
    best = std::min(best, (Now() - start) / calls);
  }
  return best;
}

struct Measured {
  Shape shape;
  double ns = 0;
  std::size_t bytes = 0;
  double ns_per_byte = 0;
};

Measured Measure(const Shape& shape) {
  SetUp(shape);
  const std::string name = shape.ProbedName();
  const std::string args = shape.ProbedArgs();
  host_abi::ExportFunction* const probed = bench::LinkedExport(name);
  std::string call_args = args;
  // Once before: the fields have grown their storage; and its reply counted.
  reply[0] = '\0';
  probed(call_args.data(), reply);
  const std::size_t written = std::strlen(reply);
  const double ns = NsPerCall([&] {
    reply[0] = '\0';
    probed(call_args.data(), reply);
  });
  const std::size_t bytes = args.size() + written + shape.FieldBytesRead() + kCallBytes;
  return {shape, ns, bytes, ns / static_cast<double>(bytes)};
}

Shape RandomShape(Random& random) {
  Shape shape;
  for (TextShape& field : shape.fields) {
    if (random.Below(3) == 0) continue;
    field.size = kSizes[random.Below(std::size(kSizes))];
    field.kind = random.Below(std::size(kByteKinds));
  }
  const std::size_t probe = random.Below(4);
  shape.probed = probe == 0   ? static_cast<int>(random.Below(std::size(kSetters)))
                 : probe == 1 ? -1
                              : -2;
  const std::size_t pieces = 1 + random.Below(12);
  for (std::size_t i = 0; i < pieces; ++i)
    shape.format.push_back(random.Below(std::size(kFormatPieces)));
  shape.format_copies = std::size_t{1} << random.Below(12);
  return shape;
}

// One step away from `shape`: a field, or the format, longer, shorter or of
// another kind, or another call probed.
Shape Changed(const Shape& shape, Random& random) {
  Shape changed = shape;
  TextShape& field = changed.fields[random.Below(std::size(kSetters))];
  switch (random.Below(7)) {
    case 0:
      field.size = std::min(kMostArgs - 8, std::max<std::size_t>(1, field.size * 2));
      break;
    case 1:
      field.size /= 2;
      break;
    case 2:
      field.kind = random.Below(std::size(kByteKinds));
      if (field.size == 0) field.size = 64;
      break;
    case 3:
      changed.format_copies = std::min<std::size_t>(changed.format_copies * 2, kMostArgs);
      break;
    case 4:
      changed.format_copies = std::max<std::size_t>(1, changed.format_copies / 2);
      break;
    case 5:
      changed.format[random.Below(changed.format.size())] = random.Below(std::size(kFormatPieces));
      break;
    default:
      changed.format.push_back(random.Below(std::size(kFormatPieces)));
      break;
  }
  return changed;
}

// A text shown short: its length and its first bytes, escaped.
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text.substr(0, 32)) {
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      shown += hex;
    } else {
      shown += c;
    }
  }
  return "{" + shown + (text.size() > 32 ? "...}" : "}") + " (" + std::to_string(text.size()) +
         " bytes)";
}

void Report(const Measured& m, double memcpy_ns_per_byte, int rank) {
  std::printf("%d. %s %s: %.0f ns for %zu bytes, %.3f ns a byte, %.1fx memcpy's\n", rank,
              m.shape.ProbedName().c_str(), Shown(m.shape.ProbedArgs()).c_str(), m.ns, m.bytes,
              m.ns_per_byte, m.ns_per_byte / memcpy_ns_per_byte);
  for (std::size_t i = 0; i < std::size(kSetters); ++i) {
    if (m.shape.fields[i].size == 0) continue;
    std::printf("     %s %s\n", kSetters[i].name, Shown(m.shape.SetterArgs(i)).c_str());
  }
}

// Keeps the worst `kWorstKept` shapes, one per export probed: a shape and
// its small changes would otherwise fill the list.
void Keep(std::vector<Measured>& worst, const Measured& m) {
  const auto same = std::find_if(worst.begin(), worst.end(), [&m](const Measured& kept) {
    return kept.shape.ProbedName() == m.shape.ProbedName();
  });
  if (same != worst.end()) {
    if (same->ns_per_byte < m.ns_per_byte) *same = m;
  } else {
    worst.push_back(m);
  }
  std::sort(worst.begin(), worst.end(),
            [](const Measured& a, const Measured& b) { return a.ns_per_byte > b.ns_per_byte; });
  if (worst.size() > kWorstKept) worst.resize(kWorstKept);
}

}  // namespace

int main(int argc, char** argv) {
  const long tries = argc > 1 ? std::atol(argv[1]) : 2000;
  const long seed = argc > 2 ? std::atol(argv[2]) : 1;
  if (tries < 1 || argc > 3) {
    std::fprintf(stderr, "usage: worst_shape_search [TRIES [SEED]]\n");
    return 1;
  }
  Random random(static_cast<std::uint64_t>(seed));

  static char source[kMostArgs];
  std::memset(source, 'n', sizeof source);
  const double memcpy_ns_per_byte = NsPerCall([] {
                                      std::memcpy(reply, source, sizeof source);
                                      asm volatile("" ::: "memory");
                                    }) /
                                    static_cast<double>(sizeof source);

  std::vector<Measured> worst;
  for (long i = 0; i < tries; ++i) Keep(worst, Measure(RandomShape(random)));
  for (long i = 0; i < tries; ++i) {
    const Measured& from = worst[random.Below(worst.size())];
    Measured changed = Measure(Changed(from.shape, random));
    if (changed.ns_per_byte > from.ns_per_byte) Keep(worst, changed);
  }
  Call("ItemClear", "");

  std::printf(
      "The %zu worst of %ld random shapes and %ld changed ones (seed %ld), by time a byte "
      "read and written; memcpy of 8 KiB takes %.4f ns a byte:\n",
      worst.size(), tries, tries, seed, memcpy_ns_per_byte);
  int rank = 0;
  for (const Measured& m : worst) Report(m, memcpy_ns_per_byte, ++rank);
  return 0;
}
