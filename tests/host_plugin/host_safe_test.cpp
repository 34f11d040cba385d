#include "host_plugin/host_safe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host_plugin/reply_writer.h"
#include "tests/support/guarded_reply.h"
#include "tests/support/host_safe_form.h"

namespace host_plugin {
namespace {

using test_support::WholeUnitsOf;

struct EscapeCase {
  std::string_view text;
  std::string_view escaped;
};

TEST(HostSafeTest, EscapesTheHostsSpecialBytesALeadingSlashAndBreaksNoLine) {
  const EscapeCase cases[] = {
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
      // CR and LF are white space before the slash and spaces as written.
      {"\n/vars", " \\/vars"},
      {"\r\n /var", "   \\/var"},
      {"a sword\rquit\n", "a sword quit "},
      {"\\/", "\\\\/"},
  };
  for (const EscapeCase& c : cases) {
    test_support::GuardedReply reply(64);
    ReplyWriter writer(reply.Fresh(), 64);
    writer.Append("prefix:");
    EXPECT_TRUE(writer.AppendHostSafe(c.text)) << "text: " << c.text;
    EXPECT_EQ(reply.Text(), "prefix:" + std::string(c.escaped)) << "text: " << c.text;
    EXPECT_EQ(HostSafeLength(c.text), c.escaped.size()) << "text: " << c.text;
  }
}

// Long texts go 32 or 16 bytes at a time where the processor allows, the
// rest byte by byte: a changed byte at each place around those chunks'
// edges, runs that change every byte but one, and every cut near the end,
// all give what the form and the cutting rule say.
TEST(HostSafeTest, LongTextsGiveTheSameFormAndCutsWhateverTheChunks) {
  std::vector<std::string> texts;
  for (const std::size_t length : {63u, 64u, 65u, 96u, 127u, 128u, 129u, 300u}) {
    for (const char changed : {';', '{', '}', '@', '\\', '\r', '\n', '/'}) {
      for (const std::size_t at : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u}) {
        if (at >= length) continue;
        std::string text(length, at % 2 == 0 ? 'a' : '\xe9');
        text[at] = changed;
        texts.push_back(text);
        std::string escaped(length, changed);
        escaped[at] = 'a';
        texts.push_back(escaped);
      }
    }
  }
  for (const std::string& text : texts) {
    const std::string form = test_support::HostSafeForm(text);
    std::string unbounded(2 * text.size(), '\0');
    unbounded.resize(
        static_cast<std::size_t>(WriteHostSafe(text, unbounded.data()) - unbounded.data()));
    ASSERT_EQ(unbounded, form) << "text: " << text;
    for (std::size_t room = form.size() < 70 ? 0 : form.size() - 70; room <= form.size() + 1;
         ++room) {
      test_support::GuardedReply reply(room + 1);
      ReplyWriter writer(reply.Fresh(), room + 1);
      EXPECT_EQ(writer.AppendHostSafe(text), room >= form.size());
      ASSERT_EQ(reply.Text(), WholeUnitsOf(form, room)) << "text: " << text << ", room " << room;
    }
  }
}

// Each way of writing the form is tested by name, on the machine where it
// runs: the byte loop, the reference, and the vector path where it is built.
using internal::HostSafePath;

template <HostSafePath kPath>
std::string Unbounded(std::string_view text) {
  std::string out(2 * text.size(), '\0');
  char* end = out.data();
  internal::WriteHostSafe<false, kPath>(text, end, nullptr);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

template <HostSafePath kPath>
std::string Bounded(std::string_view text, std::size_t room, bool* complete) {
  std::string out(room + 64, '#');
  char* end = out.data();
  *complete = internal::WriteHostSafe<true, kPath>(text, end, out.data() + room);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// A text in storage that can be read 32 bytes from its start, as a field's.
template <HostSafePath kPath>
std::string FromRoomy(std::string_view text) {
  std::string storage(text);
  storage.append(kRoomyTextBytes, '}');
  std::string out(std::max(kRoomyTextBytes, 2 * text.size()) + 1, '\0');
  char* end =
      WriteHostSafeFromRoomyText<kPath>(std::string_view(storage.data(), text.size()), out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// The table of texts: each leading white-space byte before a '/' at every
// length that a quick path takes, each byte the form changes at every place
// of a chunk and of a block of four and around their edges, bytes of every
// value, and plain runs.
std::vector<std::string> FormCases() {
  std::vector<std::string> texts;
  for (const char white : {' ', '\t', '\n', '\v', '\f', '\r'}) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t slash = 0; slash < length; ++slash) {
        std::string text(length, 'q');
        std::fill(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(slash), white);
        text[slash] = '/';
        texts.push_back(text);
      }
      texts.push_back(std::string(length, white));
      texts.push_back(std::string(1, white) + std::string(length, 'a'));
    }
  }
  for (const std::size_t length : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 64u, 65u, 130u}) {
    for (const char changed : {';', '{', '}', '@', '\\', '\r', '\n', '/'}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, 'a');
        text[at] = changed;
        texts.push_back(text);
        std::string escaped(length, changed);
        escaped[at] = 'a';
        texts.push_back(escaped);
      }
    }
    texts.push_back(std::string(length, 'x'));
  }
  std::string every_byte;
  for (int b = 1; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  for (std::size_t at = 0; at + 40 <= every_byte.size(); at += 7)
    texts.push_back(every_byte.substr(at, 40));
  texts.push_back(every_byte);
  return texts;
}

template <HostSafePath kPath>
void ExpectFormsOf(const std::vector<std::string>& texts, const char* name) {
  for (const std::string& text : texts) {
    const std::string form = test_support::HostSafeForm(text);
    ASSERT_EQ(Unbounded<kPath>(text), form) << name << ", text: " << testing::PrintToString(text);
    ASSERT_EQ(FromRoomy<kPath>(text), form) << name << ", text: " << testing::PrintToString(text);
    for (std::size_t room = form.size() < 40 ? 0 : form.size() - 40; room <= form.size(); ++room) {
      bool complete = false;
      ASSERT_EQ(Bounded<kPath>(text, room, &complete), WholeUnitsOf(form, room))
          << name << ", room " << room << ", text: " << testing::PrintToString(text);
      ASSERT_EQ(complete, room >= form.size()) << name << ", room " << room;
    }
  }
}

TEST(HostSafeTest, EachPathWritesTheFormOfTheTable) {
  const std::vector<std::string> texts = FormCases();
  ExpectFormsOf<HostSafePath::kByteLoop>(texts, "byte loop");
#if HOST_PLUGIN_SSE2
  ExpectFormsOf<HostSafePath::kVector>(texts, "SSE2");
#endif
}

// The white space at the end of each text of the table, as a byte loop
// finds it.
template <HostSafePath kPath>
void ExpectTrailingWhiteSpaceOf(const std::vector<std::string>& texts, const char* name) {
  for (const std::string& text : texts) {
    for (const std::string& ended : {text, "x" + text, text + " \t\n\r\v\f" + text}) {
      std::size_t length = ended.size();
      while (length > 0 && IsHostWhiteSpace(ended[length - 1])) --length;
      ASSERT_EQ(LengthWithoutTrailingWhiteSpace<kPath>(ended), length)
          << name << ", text: " << testing::PrintToString(ended);
    }
  }
}

TEST(HostSafeTest, EachPathFindsTheTrailingWhiteSpace) {
  const std::vector<std::string> texts = FormCases();
  ExpectTrailingWhiteSpaceOf<HostSafePath::kByteLoop>(texts, "byte loop");
#if HOST_PLUGIN_SSE2
  ExpectTrailingWhiteSpaceOf<HostSafePath::kVector>(texts, "SSE2");
#endif
}

// The measure gives the length of the form and the last byte it writes as a
// space, as the reference form has them.
template <HostSafePath kPath>
void ExpectMeasuresOf(const std::vector<std::string>& texts, const char* name) {
  for (const std::string& text : texts) {
    std::size_t last_space = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ' || text[i] == '\r' || text[i] == '\n') last_space = i;
    }
    const HostSafeMeasure measure = MeasureHostSafe<kPath>(text);
    ASSERT_EQ(measure.length, test_support::HostSafeForm(text).size())
        << name << ", text: " << testing::PrintToString(text);
    ASSERT_EQ(measure.last_space, last_space) << name << ", text: " << testing::PrintToString(text);
  }
}

TEST(HostSafeTest, EachPathMeasuresTheFormOfTheTable) {
  const std::vector<std::string> texts = FormCases();
  ExpectMeasuresOf<HostSafePath::kByteLoop>(texts, "byte loop");
#if HOST_PLUGIN_SSE2
  ExpectMeasuresOf<HostSafePath::kVector>(texts, "SSE2");
#endif
}

#if HOST_PLUGIN_SSE2
// The vector's classes are the tables' for every byte value at every place
// of a chunk, and its white space IsHostWhiteSpace's.
TEST(HostSafeTest, TheVectorClassesAreTheTables) {
  for (int value = 0; value < 256; ++value) {
    for (int at = 0; at < 16; ++at) {
      alignas(16) char chunk[16];
      std::fill(std::begin(chunk), std::end(chunk), 'a');
      chunk[at] = static_cast<char>(value);
      const internal::ChunkClasses classes =
          internal::ClassesOf(_mm_load_si128(reinterpret_cast<const __m128i*>(chunk)));
      const char c = static_cast<char>(value);
      EXPECT_EQ(classes.escaped, NeedsHostEscape(c) ? 1u << at : 0u) << value << " at " << at;
      EXPECT_EQ(classes.changed, IsHostAsIs(c) ? 0u : 1u << at) << value << " at " << at;
      const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk));
      EXPECT_EQ(internal::WhiteSpaceOf(bytes), IsHostWhiteSpace(c) ? 1u << at : 0u)
          << value << " at " << at;
    }
  }
}
#endif

}  // namespace
}  // namespace host_plugin
