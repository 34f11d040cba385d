/*
 * The tests hold the help, version and info texts to their exact bytes. Each text is produced
 * through Written, which gives the writer function a new reply buffer and returns what it left
 * there. Info is run over several authors and contacts, since those are escaped on the way in.
 */
#include "player_remote/tunok_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/guarded_reply.h"
#include "tests/support/text_lengths.h"

namespace player_remote {
namespace {

// The brace opened after /showme is closed by the last literal, so this is a complete command,
// unlike the info text.
const std::string kHelp =
    "/showme {\n\n\x1b[1;32mHelp for Tunok.dll\n\x1b[1;37m==================\n\x1b[0m"
    "\x1b[1;36mInfo\x1b[0m - Some information about the dll.\n"
    "\x1b[1;36mPlay\x1b[0m - Plays the current file loaded in Winamp.\n"
    "\x1b[1;36mStop\x1b[0m - Stops the current playing file.\n"
    "\x1b[1;36mPause\x1b[0m - Pauses the current file.  Use again to resume.\n"
    "\x1b[1;36mNext\x1b[0m - Skips to the next track.\n"
    "\x1b[1;36mPrev\x1b[0m - Skips to the previous track.\n"
    "\x1b[1;36mVolUp\x1b[0m - Raise the volume slightly.\n"
    "\x1b[1;36mVolDown\x1b[0m - Lowers the volume slightly.\n"
    "\x1b[1;36mMute\x1b[0m - Sets the volume to 0.\n"
    "\x1b[1;36mTrackInfo\x1b[0m - Shows what track is playing.  Stores in variable "
    "TunokCurrentTrack.\n}";

const std::string kVersion = "1.0 - Call dll function \x1b[1;36mHelp\x1b[0m for info.";

template <typename Write>
std::string Written(Write write) {
  test_support::GuardedReply reply;
  host_plugin::ReplyWriter writer(reply.Fresh());
  write(writer);
  // Copied into a string because `reply` is destroyed on return.
  return std::string(reply.Text());
}

TEST(TunokTextsTest, HelpAndVersionAreExact) {
  EXPECT_EQ(Written(WriteHelp), kHelp);
  // Ties the shared length constant to the exact text, so a change of wording must change both.
  EXPECT_EQ(kHelp.size(), test_support::kTunokHelpLength);
  EXPECT_EQ(Written(WriteVersion), kVersion);
  EXPECT_EQ(kVersion.size(), test_support::kTunokVersionLength);
}

struct InfoCase {
  std::string author;
  std::string contact;
  std::string author_written;
  std::string contact_written;
};

TEST(TunokTextsTest, InfoNamesAuthorAndContactAndStaysOpen) {
  // In the written forms, a backslash precedes } ; @ and the leading /, while CR and LF become
  // spaces: a line break, "/quit" and a CR turn into a space, "\/quit" and a space.
  const InfoCase cases[] = {
      {"The Tunok developers", "tunok@plugins.invalid", "The Tunok developers",
       "tunok\\@plugins.invalid"},
      {"", "", "", ""},
      {"A};b", "x@y@z", "A\\}\\;b", "x\\@y\\@z"},
      {"/vars", "\n/quit\r", "\\/vars", " \\/quit "},
  };
  for (const InfoCase& c : cases) {
    const std::string text = Written([&](host_plugin::ReplyWriter& w) {
      WriteInfo({c.author, c.contact}, w);
    });
    // No closing brace is expected after the contact's line.
    EXPECT_EQ(text, "/showme {\n     Author: " + c.author_written +
                        "\n    Purpose: WinAmp Interface for Gloamery.\n      Email: " +
                        c.contact_written + "\n");
    // The fixed text is 82 bytes, which is the whole length in the empty case; the first case adds
    // 20 and 22, giving 124.
    EXPECT_EQ(text.size(), 82 + c.author_written.size() + c.contact_written.size());
  }
}

}  // namespace
}  // namespace player_remote
