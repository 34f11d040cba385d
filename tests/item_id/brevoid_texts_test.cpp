#include "item_id/brevoid_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "item_id/info_settings.h"
#include "judge/host_safe_form.h"
#include "tests/support/guarded_reply.h"
#include "tests/support/text_lengths.h"

namespace item_id {
namespace {

using host_plugin::InfoSettings;
using host_plugin::ReplyWriter;
using test_support::GuardedReply;

// Holds the opening of the /showme but not its closing brace, so each expected text built from it
// must add one.
constexpr std::string_view kHeading =
    "/showme {\n\n\x1b[1;32mHelp for Brevoid.dll\n\x1b[1;37m====================\n\x1b[0m";

// These come from the build, so tests that use them cannot expect fixed text.
constexpr InfoSettings kBuildSettings = {BREVOID_AUTHOR, BREVOID_CONTACT};

template <typename Write>
std::string Written(Write&& write) {
  GuardedReply reply;
  ReplyWriter writer(reply.Fresh());
  write(writer);
  // The copy is needed because the buffer ends with this function.
  return std::string(reply.Text());
}

std::string Help(std::string_view args, const InfoSettings& settings = kBuildSettings) {
  return Written([&](ReplyWriter& w) { WriteHelp(settings, args, w); });
}

std::string Info(const InfoSettings& settings = kBuildSettings) {
  return Written([&](ReplyWriter& w) { WriteInfo(settings, w); });
}

// The two settings as the texts write them, in host-safe form.
std::size_t SettingsLength() {
  return judge::HostSafeForm(BREVOID_AUTHOR).size() + judge::HostSafeForm(BREVOID_CONTACT).size();
}

TEST(BrevoidTextsTest, ReplyLengths) {
  for (const auto& [topic, length] : test_support::kBrevoidHelpLengths) {
    EXPECT_EQ(Help(topic).size(), length) << "'" << topic << "'";
  }
  // Keywords match whole and exactly.
  for (std::string_view unknown : {"abbr", " Abbr", "Abbr ", "ItemLevel", "info", "%s%n"}) {
    // A topic that is not known gives the same length whatever its text, so the reply does not
    // echo it. The last one would show if a topic were ever used as a printf format.
    EXPECT_EQ(Help(unknown).size(), test_support::kBrevoidUnknownTopicLength)
        << "'" << unknown << "'";
  }
  EXPECT_EQ(Help("Info").size(), BREVOID_INFO_SETTINGS_FIXED_BYTES + SettingsLength());
  EXPECT_EQ(Info().size(), test_support::kBrevoidInfoFixedLength + SettingsLength());
}

TEST(BrevoidTextsTest, VersionLineIsExact) {
  const std::string version = Written([](ReplyWriter& w) { WriteVersion(w); });
  EXPECT_EQ(version, "3.3 - Call dll function \x1b[1;36mHelp\x1b[0m for info.");
  EXPECT_EQ(version.size(), test_support::kBrevoidVersionLength);
}

TEST(BrevoidTextsTest, InfoAndItsTopicNameTheSameSettings) {
  const InfoSettings settings = {"Ann Example", "ann@example.invalid"};
  // The @ is expected with a backslash before it, while the full stops and spaces stay plain. Both
  // replies must carry these same lines.
  const std::string lines =
      " Author: Ann Example.\nPurpose: Provide an adjustable abbreviated ID for Duskmarch.\n"
      "  Email: ann\\@example.invalid\n";
  EXPECT_EQ(Info(settings), "/showme {\n" + lines + "}");
  EXPECT_EQ(Help("Info", settings), std::string(kHeading) + lines + "}");
}

// A setting that could close the /showme, start a command or break a line
// goes in host-safe.
TEST(BrevoidTextsTest, InfoSettingsGoInHostSafe) {
  const InfoSettings settings = {"A}B;C", "x@y{z}\\"};
  const std::string info = Info(settings);
  EXPECT_NE(info.find(" Author: A\\}B\\;C.\n"), std::string::npos) << info;
  // The input's one backslash comes out doubled, and the final brace after the newline is the
  // reply's own, unescaped.
  EXPECT_NE(info.find("  Email: x\\@y\\{z\\}\\\\\n}"), std::string::npos) << info;
  // A leading slash gets a backslash. The carriage return and the newline each become a space,
  // which with the label's own space makes three before the escaped /quit.
  const InfoSettings commands = {"/vars", "\r\n/quit"};
  const std::string help = Help("Info", commands);
  EXPECT_NE(help.find(" Author: \\/vars.\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  Email:   \\/quit\n}"), std::string::npos) << help;
}

TEST(BrevoidTextsTest, HeadingAloneForNoKeyword) {
  // An unknown topic still gives a complete /showme: the heading and its closing brace, with
  // nothing between.
  EXPECT_EQ(Help("Nothing"), std::string(kHeading) + "}");
}

TEST(BrevoidTextsTest, ItemCustomShowsTokensWithOnePercent) {
  const std::string help = Help("ItemCustom");
  EXPECT_NE(help.find("\x1b[1;36m%a\x1b[0m - Attributes.\n\x1b[1;36m%A\x1b[0m - ACAP.\n"),
            std::string::npos);
  EXPECT_NE(help.find("\x1b[1;36m%w\x1b[0m - Weight.\n}"), std::string::npos);
  EXPECT_NE(help.find("{ItemCustom} {say %n: %l %L %a }\n"
                      "   The above example would produce a string that just has the Name, "
                      "Level, \n   Location and Attributes.\n\nYou can use"),
            std::string::npos);
  // A doubled percent sign would mean that text written for a format string had been sent as it
  // stands.
  EXPECT_EQ(help.find("%%"), std::string::npos);
}

TEST(BrevoidTextsTest, DataSetsTheBuildersApartAndHasNoItemLevel) {
  const std::string help = Help("Data");
  // The blank line before ItemBrief is part of the expected text, since it separates the two
  // groups.
  EXPECT_NE(help.find("Pass as: Current,Max\n\n\x1b[1;36mItemBrief\x1b[0m - "), std::string::npos);
  EXPECT_EQ(help.find("ItemLevel"), std::string::npos);
  EXPECT_TRUE(help.starts_with(std::string(kHeading) + "\x1b[1;36mItemClear\x1b[0m - Resets"));
  EXPECT_TRUE(help.ends_with("{Help} {ItemCustom} for more information.\n}"));
}

}  // namespace
}  // namespace item_id
