// The text engine's variants, each by name, against one set of tables of
// cases, against the rule's own lists for every byte value at every place
// of a chunk, and against each other on random texts that end at a guard
// page.
#include "host_plugin/text_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "judge/guard_page_buffer.h"
#include "judge/host_safe_form.h"

namespace host_plugin {
namespace {

using judge::WholeUnitsOf;

// Each variant of the engine, by name.
#define ENGINE_VARIANT(Name, space)                                                     \
  struct Name {                                                                         \
    static constexpr const char* kName = #space;                                        \
    static bool WriteHostSafe(std::string_view text, char*& out, const char* limit) {   \
      return space::WriteHostSafe(text, out, limit);                                    \
    }                                                                                   \
    static HostSafeMeasure MeasureHostSafe(std::string_view text) {                     \
      return space::MeasureHostSafe(text);                                              \
    }                                                                                   \
    static std::size_t LengthWithoutTrailingWhiteSpace(std::string_view text) {         \
      return space::LengthWithoutTrailingWhiteSpace(text);                              \
    }                                                                                   \
    static std::size_t FindByte(std::string_view text, char c, std::size_t from) {      \
      return space::FindByte(text, c, from);                                            \
    }                                                                                   \
    static std::size_t FindLastByte(std::string_view text, char c) {                    \
      return space::FindLastByte(text, c);                                              \
    }                                                                                   \
    static std::size_t FindLastOtherByte(std::string_view text, char c) {               \
      return space::FindLastOtherByte(text, c);                                         \
    }                                                                                   \
    static std::size_t TextLength(const char* text) { return space::TextLength(text); } \
    static std::vector<std::string> Words(std::string_view text, char separator) {      \
      std::vector<std::string> words;                                                   \
      space::ForEachWord(text, separator,                                               \
                         [&words](std::string_view w) { words.emplace_back(w); });      \
      return words;                                                                     \
    }                                                                                   \
  };

ENGINE_VARIANT(Reference, reference)
#if HOST_PLUGIN_SSE2
ENGINE_VARIANT(Sse2, sse2)
#endif

template <typename Variant>
class TextEngineTest : public testing::Test {};

#if HOST_PLUGIN_SSE2
using Variants = testing::Types<Reference, Sse2>;
#else
using Variants = testing::Types<Reference>;
#endif

struct VariantName {
  template <typename Variant>
  static std::string GetName(int) {
    return Variant::kName;
  }
};
TYPED_TEST_SUITE(TextEngineTest, Variants, VariantName);

// The whole form of `text`, written with no bound that bites.
template <typename Variant>
std::string FormOf(std::string_view text) {
  std::string out(2 * text.size() + 32, '#');
  char* end = out.data();
  EXPECT_TRUE(Variant::WriteHostSafe(text, end, out.data() + out.size()));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// The form written within `room` bytes, and whether all of it was.
template <typename Variant>
std::string BoundedFormOf(std::string_view text, std::size_t room, bool* complete) {
  std::string out(room + 64, '#');
  char* end = out.data();
  *complete = Variant::WriteHostSafe(text, end, out.data() + room);
  EXPECT_EQ(out.find_first_not_of('#', room), std::string::npos) << "a store past the limit";
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

struct FormCase {
  std::string_view text;
  std::string_view form;
};

TYPED_TEST(TextEngineTest, WritesTheFormOfTheTable) {
  const FormCase cases[] = {
      {"", ""},
      {"a runed longsword", "a runed longsword"},
      {"a sword;quit", "a sword\\;quit"},
      {"{x}", "\\{x\\}"},
      {"@AnsiReset()", "\\@AnsiReset()"},
      {"back\\slash", "back\\\\slash"},
      {"};@\\", "\\}\\;\\@\\\\"},
      {"100% $x (y) [z] \"q\" 'r', \x1b[0m \xe9", "100% $x (y) [z] \"q\" 'r', \x1b[0m \xe9"},
      // Only the first byte after the leading white space starts a command.
      {"/vars", "\\/vars"},
      {" \t\v\f/vars", " \t\v\f\\/vars"},
      {"a/b /c", "a/b /c"},
      {"//", "\\//"},
      {"x /vars", "x /vars"},
      // Line breaks are white space before the slash and spaces as written.
      {"\n/vars", " \\/vars"},
      {"\r\n /var", "   \\/var"},
      {"a sword\rquit\n", "a sword quit "},
      {"\\/", "\\\\/"},
      {"                    /a command after twenty spaces",
       "                    \\/a command after twenty spaces"},
      {"a text of more than sixteen bytes /with a slash later",
       "a text of more than sixteen bytes /with a slash later"},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(FormOf<TypeParam>(c.text), c.form) << TypeParam::kName << ", text: " << c.text;
    const HostSafeMeasure measure = TypeParam::MeasureHostSafe(c.text);
    EXPECT_EQ(measure.length, c.form.size()) << TypeParam::kName << ", text: " << c.text;
    EXPECT_EQ(HostSafeLength(c.text), c.form.size()) << "text: " << c.text;
  }
}

// Texts of every length that a chunk's edges split, each byte the form
// changes at every place, and runs of such bytes but one: the form and the
// cut at every room near the end are the oracle's.
std::vector<std::string> ChunkEdgeTexts() {
  std::vector<std::string> texts;
  for (const std::size_t length :
       {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 49u, 63u, 64u, 65u, 130u}) {
    for (const char changed : {';', '{', '}', '@', '\\', '\r', '\n', '/', ' ', '\t'}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, at % 2 == 0 ? 'a' : '\xe9');
        text[at] = changed;
        texts.push_back(text);
        std::string escaped(length, changed);
        escaped[at] = 'a';
        texts.push_back(escaped);
      }
    }
    texts.push_back(std::string(length, 'x'));
  }
  for (const char white : {' ', '\t', '\n', '\v', '\f', '\r'}) {
    for (std::size_t length = 1; length <= 40; ++length) {
      std::string text(length, white);
      texts.push_back(text + "/q");
      texts.push_back(text);
    }
  }
  return texts;
}

TYPED_TEST(TextEngineTest, WritesAndCutsTheFormAtEveryChunkEdge) {
  for (const std::string& text : ChunkEdgeTexts()) {
    const std::string form = judge::HostSafeForm(text);
    ASSERT_EQ(FormOf<TypeParam>(text), form)
        << TypeParam::kName << ", text: " << testing::PrintToString(text);
    for (std::size_t room = form.size() < 40 ? 0 : form.size() - 40; room <= form.size() + 1;
         ++room) {
      bool complete = false;
      ASSERT_EQ(BoundedFormOf<TypeParam>(text, room, &complete), WholeUnitsOf(form, room))
          << TypeParam::kName << ", room " << room << ", text: " << testing::PrintToString(text);
      ASSERT_EQ(complete, room >= form.size()) << TypeParam::kName << ", room " << room;
    }
    std::size_t last_space = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ' || text[i] == '\r' || text[i] == '\n') last_space = i;
    }
    const HostSafeMeasure measure = TypeParam::MeasureHostSafe(text);
    ASSERT_EQ(measure.length, form.size()) << TypeParam::kName << ", text: " << text;
    ASSERT_EQ(measure.last_space, last_space) << TypeParam::kName << ", text: " << text;
  }
}

// Every byte value at every place of a chunk and around its edges, among
// plain bytes: escaped iff the rule lists it as special (or it is the
// command's start, first), written as a space iff it is a line break, white
// space iff the rule says so. The rule's lists
// are read here as they stand, not through its tables.
TYPED_TEST(TextEngineTest, EveryByteValueAtEveryPlaceIsWhatTheRuleListsSay) {
  const auto listed = [](std::string_view list, char c) {
    return list.find(c) != std::string_view::npos;
  };
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    for (std::size_t at = 0; at < 48; ++at) {
      std::string text(48, 'a');
      text[at] = c;
      std::string form = text.substr(0, at);
      // The command's start first of all (no white space before it) too.
      if (listed(kHostSpecialBytes, c) || (at == 0 && c == kHostCommandStart)) form += kHostEscape;
      form += listed(kHostLineBreakBytes, c) ? ' ' : c;
      form += text.substr(at + 1);
      ASSERT_EQ(FormOf<TypeParam>(text), form)
          << TypeParam::kName << ", byte " << value << " at " << at;
      ASSERT_EQ(TypeParam::MeasureHostSafe(text).length, form.size())
          << TypeParam::kName << ", byte " << value << " at " << at;
      std::string ended(48, 'a');
      std::fill(ended.begin() + static_cast<std::ptrdiff_t>(at), ended.end(), c);
      ASSERT_EQ(TypeParam::LengthWithoutTrailingWhiteSpace(ended),
                listed(kHostWhiteSpaceBytes, c) ? at : ended.size())
          << TypeParam::kName << ", byte " << value << " from " << at;
    }
  }
}

struct FindCase {
  std::string_view text;
  char c;
  std::size_t from;
  std::size_t first;  // FindByte from `from`
  std::size_t last;   // FindLastByte
  std::size_t last_other;
};

TYPED_TEST(TextEngineTest, FindsTheBytesOfTheTable) {
  constexpr std::size_t npos = std::string_view::npos;
  const std::string long_text = std::string(37, '\xe9') + '\xe8' + std::string(20, '\xe8');
  const FindCase cases[] = {
      {"", ';', 0, npos, npos, npos},
      {"x;y;z", ';', 2, 3, 3, 4},
      {"x;y;z", ';', 4, npos, 3, 4},
      {";;;;", ';', 0, 0, 3, npos},
      {"\xe9\xe9\xe9\xe8\xe9\xe9\xe9\xe9\xe9", '\xe8', 0, 3, 3, 8},
      {long_text, '\xe8', 0, 37, long_text.size() - 1, 36},
      {std::string_view("a\0b", 3), '\0', 0, 1, 1, 2},
  };
  for (const FindCase& c : cases) {
    const std::string context =
        std::string(TypeParam::kName) + ", text: " + testing::PrintToString(std::string(c.text));
    EXPECT_EQ(TypeParam::FindByte(c.text, c.c, c.from), c.first) << context;
    EXPECT_EQ(TypeParam::FindLastByte(c.text, c.c), c.last) << context;
    EXPECT_EQ(TypeParam::FindLastOtherByte(c.text, c.c), c.last_other) << context;
  }
}

struct WordsCase {
  std::string_view text;
  std::vector<std::string> words;
};

TYPED_TEST(TextEngineTest, SplitsTheWordsOfTheTable) {
  const WordsCase cases[] = {
      {"", {}},
      {"   ", {}},
      {"ANTI_MAGE", {"ANTI_MAGE"}},
      {"ANTI_MAGE  TWO_HANDED NoBits GLOW ", {"ANTI_MAGE", "TWO_HANDED", "NoBits", "GLOW"}},
      {" a\tb \nc ", {"a\tb", "\nc"}},
      {"a b c d e f g h i j k l m n o p q r s t",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
        "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"}},
      {"                 word after seventeen spaces", {"word", "after", "seventeen", "spaces"}},
  };
  for (const WordsCase& c : cases) {
    EXPECT_EQ(TypeParam::Words(c.text, ' '), c.words)
        << TypeParam::kName << ", text '" << c.text << "'";
  }
}

// A text at every place of its first chunk, with NULs right before it and
// bytes of every kind after its NUL, and a text that ends right before an
// inaccessible page: the length is its own, and nothing past the page of
// the NUL is read.
TYPED_TEST(TextEngineTest, TextLengthIsTheTextUpToItsNulWhereverItLies) {
  alignas(32) char buffer[96];
  for (std::size_t start = 0; start < 32; ++start) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t i = 0; i < sizeof buffer; ++i) buffer[i] = static_cast<char>(0x80 + i);
      for (std::size_t i = 0; i < start; ++i) buffer[i] = '\0';
      for (std::size_t i = 0; i < length; ++i) {
        buffer[start + i] = static_cast<char>(i % 3 == 0 ? 0x01 : i % 3 == 1 ? 0x80 : 0xff);
      }
      buffer[start + length] = '\0';
      ASSERT_EQ(TypeParam::TextLength(buffer + start), length)
          << TypeParam::kName << ", start " << start << ", length " << length;
    }
  }
  for (std::size_t capacity = 1; capacity <= 48; ++capacity) {
    judge::GuardPageBuffer guarded(capacity);
    char* const data = guarded.data();
    for (std::size_t i = 0; i < capacity; ++i) data[i] = static_cast<char>(0x41 + i % 26);
    data[capacity - 1] = '\0';
    for (std::size_t start = 0; start < capacity; ++start) {
      ASSERT_EQ(TypeParam::TextLength(data + start), capacity - 1 - start)
          << TypeParam::kName << ", capacity " << capacity << ", start " << start;
    }
  }
}

#if HOST_PLUGIN_SSE2
// Random texts of 0 to 300 bytes, most of them around a chunk's edges (16,
// 32, 64), of every kind of byte, each ending right before an inaccessible
// page or a few bytes before it: the SSE2 variant gives what the reference gives, for every
// operation, and reads and writes nothing past the text and the room.
TEST(TextEngineDifferentialTest, Sse2GivesWhatTheReferenceGives) {
  std::uint32_t seed = 20270102;
  const auto next = [&seed](std::uint32_t below) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed % below;
  };
  constexpr std::string_view kKinds[] = {"abcxyz", "{};@\\",       " \t\v\f", "\r\n",
                                         "/",      "\xe9\x80\xff", "%"};
  for (int round = 0; round < 20000; ++round) {
    const std::size_t edges[] = {16, 32, 64};
    const std::size_t size =
        next(4) == 0 ? next(301)
                     : std::min<std::size_t>(300, edges[next(3)] + next(5) - 2 + 16 * next(2));
    // Half the texts end right before the page, the others up to 80 bytes
    // of other bytes before it, where a chunk read past the text finds them.
    const std::size_t after = next(2) == 0 ? 0 : next(81);
    judge::GuardPageBuffer guarded(size + 1 + after);
    char* const data = guarded.data();
    const std::string_view kind = kKinds[next(std::size(kKinds))];
    // Half the texts are of one kind of byte throughout, as most fields are.
    const bool mixed = next(2) == 0;
    for (std::size_t i = 0; i < size + 1 + after; ++i) {
      const std::string_view from =
          i >= size || (mixed && next(3) == 0) ? kKinds[next(std::size(kKinds))] : kind;
      data[i] = from[next(static_cast<std::uint32_t>(from.size()))];
    }
    data[size] = '\0';
    const std::string_view text(data, size);
    const std::string context =
        "round " + std::to_string(round) + ", text: " + testing::PrintToString(std::string(text));
    ASSERT_EQ(FormOf<Sse2>(text), FormOf<Reference>(text)) << context;
    const std::size_t room = next(2 * static_cast<std::uint32_t>(size) + 2);
    bool sse2_complete = false, reference_complete = false;
    ASSERT_EQ(BoundedFormOf<Sse2>(text, room, &sse2_complete),
              BoundedFormOf<Reference>(text, room, &reference_complete))
        << context << ", room " << room;
    ASSERT_EQ(sse2_complete, reference_complete) << context;
    const HostSafeMeasure sse2 = Sse2::MeasureHostSafe(text);
    const HostSafeMeasure reference = Reference::MeasureHostSafe(text);
    ASSERT_EQ(sse2.length, reference.length) << context;
    ASSERT_EQ(sse2.last_space, reference.last_space) << context;
    ASSERT_EQ(Sse2::LengthWithoutTrailingWhiteSpace(text),
              Reference::LengthWithoutTrailingWhiteSpace(text))
        << context;
    const char sought =
        size > 0 && next(2) == 0 ? text[next(static_cast<std::uint32_t>(size))] : kind[0];
    const std::size_t from = next(static_cast<std::uint32_t>(size) + 2);
    ASSERT_EQ(Sse2::FindByte(text, sought, from), Reference::FindByte(text, sought, from))
        << context;
    ASSERT_EQ(Sse2::FindLastByte(text, sought), Reference::FindLastByte(text, sought)) << context;
    ASSERT_EQ(Sse2::FindLastOtherByte(text, sought), Reference::FindLastOtherByte(text, sought))
        << context;
    ASSERT_EQ(Sse2::Words(text, sought), Reference::Words(text, sought)) << context;
    ASSERT_EQ(Sse2::TextLength(data), size) << context;
  }
}
#endif

}  // namespace
}  // namespace host_plugin
