#include "host_plugin/short_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace host_plugin {
namespace {

constexpr std::size_t kLongest = 3 * kShortTextBytes;

// `size` bytes that differ from their neighbours, a NUL and a high byte
// among them.
std::string Pattern(std::size_t size) {
  std::string pattern;
  for (std::size_t i = 0; i < size; ++i) {
    pattern.push_back(i == 3 ? '\0' : i == 5 ? '\xe9' : static_cast<char>('a' + i % 26));
  }
  return pattern;
}

// Every size, into a buffer whose bytes around the copy must stay.
TEST(ShortTextsTest, CopyBytesWritesExactlyTheBytesGiven) {
  for (std::size_t size = 0; size <= kLongest; ++size) {
    const std::string from = Pattern(size);
    std::string buffer(size + 16, '#');
    CopyBytes(buffer.data() + 8, from.data(), size);
    EXPECT_EQ(buffer, std::string(8, '#') + from + std::string(8, '#')) << "size " << size;
  }
}

// Every size, shifted both ways within one buffer: as memmove does it.
TEST(ShortTextsTest, CopyBytesTakesOverlappingRanges) {
  for (std::size_t size = 0; size <= kLongest; ++size) {
    for (std::size_t to = 0; to <= 10; ++to) {
      std::string buffer = Pattern(size + 10);
      std::string expected = buffer;
      std::memmove(expected.data() + to, expected.data() + 5, size);
      CopyBytes(buffer.data() + to, buffer.data() + 5, size);
      EXPECT_EQ(buffer, expected) << "size " << size << ", from 5 to " << to;
    }
  }
}

// Every size, equal, then differing in each one of its bytes.
TEST(ShortTextsTest, SameBytesSeesADifferenceAnywhere) {
  for (std::size_t size = 0; size <= kLongest; ++size) {
    const std::string a = Pattern(size);
    std::string b = a;
    EXPECT_TRUE(SameBytes(a.data(), b.data(), size)) << "size " << size;
    for (std::size_t i = 0; i < size; ++i) {
      b[i] ^= 0x20;
      EXPECT_FALSE(SameBytes(a.data(), b.data(), size)) << "size " << size << ", byte " << i;
      b[i] = a[i];
    }
  }
  EXPECT_TRUE(SameBytes(nullptr, nullptr, 0));
}

// Every size, the byte sought in each place or nowhere, found from every
// start: as std::string_view::find finds it, the first at or after the
// start. Bytes of the same value elsewhere, before or after, must not count.
// Each scan by name, on a text whose storage ends where it does.
template <ScanPath kPath>
void ExpectFindsAsFindDoes(const char* name) {
  for (std::size_t size = 0; size <= kLongest; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      std::vector<char> storage(size, '\x01');
      if (at < size) storage[at] = '\0';
      if (at + 9 < size) storage[at + 9] = '\0';
      const std::string_view text(storage.data(), size);
      for (std::size_t from = 0; from <= size + 1; ++from) {
        ASSERT_EQ(FindByte<kPath>(text, '\0', from), text.find('\0', from))
            << name << ", size " << size << ", at " << at << ", from " << from;
      }
    }
  }
  EXPECT_EQ(FindByte<kPath>("x;y;z", ';', 2), 3u) << name;
  EXPECT_EQ(FindByte<kPath>("\xe9\xe9\xe9\xe8\xe9\xe9\xe9\xe9\xe9", '\xe8'), 3u) << name;
  const std::string long_text = std::string(37, '\xe9') + '\xe8' + std::string(20, '\xe8');
  EXPECT_EQ(FindByte<kPath>(long_text, '\xe8'), 37u) << name;
}

TEST(ShortTextsTest, EachScanFindsTheFirstFromTheStartGiven) {
  ExpectFindsAsFindDoes<ScanPath::kWords>("word scan");
#if HOST_PLUGIN_SSE2
  ExpectFindsAsFindDoes<ScanPath::kVector>("SSE2");
#endif
}

// Every size, words of one and of several bytes between single, double,
// leading and trailing separators: the words a split at each separator
// gives, the empty ones left out. Each path by name, on a text whose
// storage ends where it does.
template <ScanPath kPath>
void ExpectWordsAsSplitGives(const char* name) {
  for (std::size_t size = 0; size <= kLongest; ++size) {
    for (std::size_t gap = 1; gap <= 5; ++gap) {
      for (std::size_t first = 0; first < gap + 2; ++first) {
        std::vector<char> storage(size);
        for (std::size_t i = 0; i < size; ++i) {
          storage[i] =
              (i + first) % (gap + 1) == 0 || i % 7 == 3 ? ' ' : static_cast<char>('a' + i % 26);
        }
        const std::string_view text(storage.data(), size);
        std::vector<std::string> expected;
        std::string word;
        for (const char c : text) {
          if (c != ' ') {
            word += c;
          } else if (!word.empty()) {
            expected.push_back(word);
            word.clear();
          }
        }
        if (!word.empty()) expected.push_back(word);
        std::vector<std::string> words;
        ForEachWord<kPath>(text, ' ', [&words](std::string_view w) { words.emplace_back(w); });
        ASSERT_EQ(words, expected) << name << ", text '" << text << "'";
      }
    }
  }
}

TEST(ShortTextsTest, EachPathSplitsIntoTheWordsBetweenSeparators) {
  ExpectWordsAsSplitGives<ScanPath::kWords>("byte scan");
#if HOST_PLUGIN_SSE2
  ExpectWordsAsSplitGives<ScanPath::kVector>("SSE2");
#endif
}

// The scans from the end, every size with the byte sought (or another) in
// each place or nowhere: as rfind and find_last_not_of find them. Each scan
// by name, on a text whose storage ends where it does.
template <ScanPath kPath>
void ExpectFindsLastAsRfindDoes(const char* name) {
  for (std::size_t size = 0; size <= kLongest; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      for (const std::size_t other : {std::size_t{0}, at / 2}) {
        std::vector<char> storage(size, ' ');
        if (at < size) storage[at] = '\xe9';
        if (other < at) storage[other] = '\xe9';
        const std::string_view text(storage.data(), size);
        ASSERT_EQ(FindLastByte<kPath>(text, '\xe9'), text.rfind('\xe9'))
            << name << ", size " << size << ", at " << at;
        ASSERT_EQ(FindLastOtherByte<kPath>(text, ' '), text.find_last_not_of(' '))
            << name << ", size " << size << ", at " << at;
      }
    }
  }
}

TEST(ShortTextsTest, EachScanFindsTheLastFromTheEnd) {
  ExpectFindsLastAsRfindDoes<ScanPath::kWords>("byte scan");
#if HOST_PLUGIN_SSE2
  ExpectFindsLastAsRfindDoes<ScanPath::kVector>("SSE2");
#endif
}

}  // namespace
}  // namespace host_plugin
