#include "host_plugin/short_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

}  // namespace
}  // namespace host_plugin
