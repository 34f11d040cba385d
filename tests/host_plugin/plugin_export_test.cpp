#include "host_plugin/plugin_export.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/guarded_reply.h"

namespace host_plugin {
namespace {

// The args are the text up to their NUL, in place (the engine's
// TextLength, tested there, finds it).
TEST(ArgsTextTest, IsTheArgsUpToTheirNulInPlace) {
  char args[] = "ItemName";
  const std::string_view text = ArgsText(args);
  EXPECT_EQ(text.data(), args);
  EXPECT_EQ(text.size(), 8u);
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
