#include "host_plugin/plugin_export.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/guard_page_buffer.h"
#include "tests/support/guarded_reply.h"

namespace host_plugin {
namespace {

// Every length up to past a few chunks, at every place within a chunk,
// with NULs right before the text and bytes of every kind after its NUL:
// the text is what lies up to its own NUL. Each scan by name.
template <ScanPath kPath>
void ExpectTextUpToItsNul(const char* name) {
  alignas(32) char buffer[96];
  for (std::size_t start = 0; start < 32; ++start) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t i = 0; i < sizeof buffer; ++i) buffer[i] = static_cast<char>(0x80 + i);
      for (std::size_t i = 0; i < start; ++i) buffer[i] = '\0';
      for (std::size_t i = 0; i < length; ++i) {
        buffer[start + i] = static_cast<char>(i % 3 == 0 ? 0x01 : i % 3 == 1 ? 0x80 : 0xff);
      }
      buffer[start + length] = '\0';
      ASSERT_EQ(TextLength<kPath>(buffer + start), length)
          << name << ", start " << start << ", length " << length;
    }
  }
}

// A text that ends right before an inaccessible page, at every length and
// so every place in its first chunk, is read without a fault and to its
// own NUL.
template <ScanPath kPath>
void ExpectNoReadPastThePageOfTheNul(const char* name) {
  for (std::size_t capacity = 1; capacity <= 48; ++capacity) {
    test_support::GuardPageBuffer buffer(capacity);
    char* const data = buffer.data();
    for (std::size_t i = 0; i < capacity; ++i) data[i] = static_cast<char>(0x41 + i % 26);
    data[capacity - 1] = '\0';
    for (std::size_t start = 0; start < capacity; ++start) {
      ASSERT_EQ(TextLength<kPath>(data + start), capacity - 1 - start)
          << name << ", capacity " << capacity << ", start " << start;
    }
  }
}

TEST(ArgsTextTest, IsTheTextUpToItsNulWhereverItStarts) {
  ExpectTextUpToItsNul<ScanPath::kWords>("word scan");
#if HOST_PLUGIN_SSE2
  ExpectTextUpToItsNul<ScanPath::kVector>("SSE2");
#endif
  char args[] = "ItemName";
  const std::string_view text = ArgsText(args);
  EXPECT_EQ(text.data(), args);
  EXPECT_EQ(text.size(), 8u);
}

TEST(ArgsTextTest, ReadsNoChunkPastThePageItsNulIsIn) {
  ExpectNoReadPastThePageOfTheNul<ScanPath::kWords>("word scan");
#if HOST_PLUGIN_SSE2
  ExpectNoReadPastThePageOfTheNul<ScanPath::kVector>("SSE2");
#endif
}

// What a core saw of its inputs.
struct SeenInputs {
  std::string args;
  int number = 0;
};

TEST(RunExportTest, ACoreThatWritesNoReplyLeavesTheBufferUntouched) {
  test_support::GuardedReply reply;
  char args[] = "Cloak";
  SeenInputs seen;
  const auto keep = [&seen](std::string_view text, int number) {
    seen.args = text;
    seen.number = number;
  };
  const auto refuse = [](std::string_view) { return CallOutcome::kNoStorage; };
  RunExport(reply.Fresh(), keep, args, 7);
  EXPECT_EQ(seen.args, "Cloak");
  EXPECT_EQ(seen.number, 7);
  EXPECT_TRUE(reply.Untouched());
  RunExport(reply.Fresh(), refuse, args);
  EXPECT_TRUE(reply.Untouched());
}

TEST(RunExportTest, ACoreThatWritesTakesTheReplysWriterAfterItsInputs) {
  test_support::GuardedReply reply;
  char args[] = "a;b";
  const auto echo = [](std::string_view text, std::string_view command, ReplyWriter& writer) {
    writer.Append(command);
    writer.AppendHostSafe(text);
    return CallOutcome::kDone;
  };
  RunExport(reply.Fresh(), echo, args, std::string_view("say "));
  EXPECT_EQ(reply.Text(), "say a\\;b");
  // A core that finds no storage has written nothing: the reply stays "".
  const auto refuse = [](std::string_view, ReplyWriter&) { return CallOutcome::kNoStorage; };
  RunExport(reply.Fresh(), refuse, args);
  EXPECT_TRUE(reply.Untouched());
}

}  // namespace
}  // namespace host_plugin
