#include "host_plugin/plugin_export.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/guard_page_buffer.h"

namespace host_plugin {
namespace {

// Every length up to past a few words, at every place within a word, with
// NULs right before the text and bytes of every kind after its NUL: the
// text is what lies up to its own NUL.
TEST(ArgsTextTest, IsTheTextUpToItsNulWhereverItStarts) {
  alignas(8) char buffer[64];
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t i = 0; i < sizeof buffer; ++i) buffer[i] = static_cast<char>(0x80 + i);
      for (std::size_t i = 0; i < start; ++i) buffer[i] = '\0';
      for (std::size_t i = 0; i < length; ++i) {
        buffer[start + i] = static_cast<char>(i % 3 == 0 ? 0x01 : i % 3 == 1 ? 0x80 : 0xff);
      }
      buffer[start + length] = '\0';
      const std::string_view text = ArgsText(buffer + start);
      EXPECT_EQ(text.data(), buffer + start);
      EXPECT_EQ(text.size(), length) << "start " << start << ", length " << length;
    }
  }
}

// TextLength reads the aligned words that hold the text: a text that ends
// right before an inaccessible page, at every length and so every place in
// its first word, is read without a fault and to its own NUL.
TEST(ArgsTextTest, ReadsNoWordPastThePageItsNulIsIn) {
  for (std::size_t capacity = 1; capacity <= 48; ++capacity) {
    test_support::GuardPageBuffer buffer(capacity);
    char* const data = buffer.data();
    for (std::size_t i = 0; i < capacity; ++i) data[i] = static_cast<char>(0x41 + i % 26);
    data[capacity - 1] = '\0';
    for (std::size_t start = 0; start < capacity; ++start) {
      EXPECT_EQ(TextLength(data + start), capacity - 1 - start)
          << "capacity " << capacity << ", start " << start;
    }
  }
}

}  // namespace
}  // namespace host_plugin
