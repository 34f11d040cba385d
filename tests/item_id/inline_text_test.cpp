#include "item_id/inline_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "tests/support/failing_storage.h"

namespace item_id {
namespace {

constexpr std::size_t kInline = InlineText::kInlineCapacity;

bool HeldInline(const InlineText& text) {
  const char* object = reinterpret_cast<const char*>(&text);
  return text.data() >= object && text.data() < object + sizeof text;
}

// `size` bytes that differ from their neighbours, a NUL and a high byte
// among them.
std::string Pattern(std::size_t size, char first = 'a') {
  std::string pattern;
  for (std::size_t i = 0; i < size; ++i) {
    pattern.push_back(i % 7 == 3 ? '\0' : i % 11 == 5 ? '\xe9' : static_cast<char>(first + i % 26));
  }
  return pattern;
}

TEST(InlineTextTest, TextsUpToTheInlineCapacityStayInside) {
  InlineText text;
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(HeldInline(text));
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kInline - 1, kInline}) {
    ASSERT_TRUE(text.assign(Pattern(size)));
    EXPECT_EQ(text, Pattern(size)) << size;
    EXPECT_EQ(text.size(), size);
    EXPECT_TRUE(HeldInline(text)) << size;
  }
  text.clear();
  const std::string expected = Pattern(kInline);
  for (const char c : expected) ASSERT_TRUE(text.push_back(c));
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(HeldInline(text));
  EXPECT_EQ(text.capacity(), kInline);
}

// Once grown, the storage holds every text up to its capacity: nothing is
// allocated again and the bytes stay where they are.
TEST(InlineTextTest, StorageOnceGrownIsKept) {
  InlineText text;
  ASSERT_TRUE(text.assign(Pattern(kInline + 1)));
  EXPECT_EQ(text, Pattern(kInline + 1));
  EXPECT_FALSE(HeldInline(text));
  const char* storage = text.data();
  const std::size_t capacity = text.capacity();
  ASSERT_GE(capacity, kInline + 1);

  ASSERT_TRUE(text.assign("short"));
  EXPECT_EQ(text, "short");
  ASSERT_TRUE(text.resize(2));
  EXPECT_EQ(text, "sh");
  ASSERT_TRUE(text.append(Pattern(capacity - 2)));
  EXPECT_EQ(text, "sh" + Pattern(capacity - 2));
  text.clear();
  EXPECT_TRUE(text.empty());
  ASSERT_TRUE(text.assign(Pattern(capacity, 'A')));
  EXPECT_EQ(text, Pattern(capacity, 'A'));
  EXPECT_EQ(text.data(), storage);
  EXPECT_EQ(text.capacity(), capacity);
}

// Appends past the capacity keep the text before them, from inline storage
// and from heap storage alike.
TEST(InlineTextTest, AppendsGrowTheStorageAndKeepTheText) {
  InlineText text;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string piece =
        Pattern(static_cast<std::size_t>(i * 3 + 1), static_cast<char>('a' + i));
    ASSERT_TRUE(text.append(piece));
    expected += piece;
    ASSERT_EQ(text, expected) << i;
  }
  EXPECT_GE(text.capacity(), expected.size());
}

// A view of the text itself, handed back to it, is copied as it was before
// the call, whether or not the storage moves.
TEST(InlineTextTest, ViewsOfItselfAreCopiedAsTheyWere) {
  struct Case {
    std::size_t size;  // of the text before the call
    bool append;       // else Assign
    std::size_t from, length;
  };
  const Case cases[] = {
      {20, false, 3, 10},           // inline, overlapping
      {100, false, 30, 60},         // on the heap, overlapping
      {10, true, 0, 10},            // inline, no growth
      {30, true, 0, 30},            // inline to the heap
      {kInline * 2, true, 5, 70},   // heap to a larger heap
      {kInline * 2, false, 0, 80},  // the whole text onto itself
  };
  for (const Case& c : cases) {
    InlineText text;
    ASSERT_TRUE(text.assign(Pattern(c.size)));
    const std::string before(text.view());
    const std::string_view part = text.view().substr(c.from, c.length);
    if (c.append) {
      ASSERT_TRUE(text.append(part));
    } else {
      ASSERT_TRUE(text.assign(part));
    }
    const std::string expected =
        c.append ? before + before.substr(c.from, c.length) : before.substr(c.from, c.length);
    EXPECT_EQ(text, expected) << "size " << c.size << (c.append ? " append " : " assign ") << c.from
                              << "+" << c.length;
  }
}

TEST(InlineTextTest, ResizeKeepsTheBytesBeforeTheNewEnd) {
  for (const std::size_t grown : {kInline - 5, kInline + 1, kInline * 3}) {
    InlineText text;
    ASSERT_TRUE(text.assign(Pattern(10)));
    ASSERT_TRUE(text.resize(grown));
    ASSERT_EQ(text.size(), grown);
    EXPECT_EQ(text.view().substr(0, 10), Pattern(10)) << grown;
    EXPECT_GE(text.capacity(), grown);
    std::memset(text.data() + 10, 'z', grown - 10);
    text.truncate(12);
    EXPECT_EQ(text, Pattern(10) + "zz") << grown;
  }
}

// Whichever operation needs storage that cannot be had, the text keeps its
// bytes, its storage and its capacity, inline or on the heap.
TEST(InlineTextTest, RefusedStorageLeavesTheTextAsItWas) {
  struct Operation {
    const char* what;
    bool (*run)(InlineText& text, std::size_t grown);
  };
  const Operation operations[] = {
      {"assign", [](InlineText& t, std::size_t n) { return t.assign(Pattern(n, 'A')); }},
      {"append", [](InlineText& t, std::size_t n) { return t.append(Pattern(n - t.size(), 'A')); }},
      {"push_back", [](InlineText& t, std::size_t) { return t.push_back('A'); }},
      {"reserve", [](InlineText& t, std::size_t n) { return t.reserve(n); }},
      {"resize", [](InlineText& t, std::size_t n) { return t.resize(n); }},
  };
  for (const Operation& op : operations) {
    // Each text fills its storage, so one byte more needs more.
    for (const std::size_t size : {kInline, kInline * 2}) {
      InlineText text;
      ASSERT_TRUE(text.assign(Pattern(size)));
      const char* storage = text.data();
      const std::size_t capacity = text.capacity();
      test_support::StorageRefusal refusal(1, true);
      EXPECT_FALSE(op.run(text, capacity + 1)) << op.what << " " << size;
      EXPECT_TRUE(refusal.refused());
      EXPECT_EQ(text, Pattern(size)) << op.what << " " << size;
      EXPECT_EQ(text.data(), storage) << op.what << " " << size;
      EXPECT_EQ(text.capacity(), capacity) << op.what << " " << size;
    }
  }
}

TEST(InlineTextTest, AnEmptyViewWithoutDataIsTheEmptyText) {
  InlineText text;
  ASSERT_TRUE(text.assign("x"));
  ASSERT_TRUE(text.append(std::string_view()));
  EXPECT_EQ(text, "x");
  ASSERT_TRUE(text.assign(std::string_view()));
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace item_id
