/*
 * Writes each of Tunok's replies in order, straight into the caller's writer, and keeps no state
 * between calls. The help is a walk over one constant table, so a new row there is enough to show
 * another command.
 */
#include "player_remote/tunok_texts.h"

#include "host_plugin/help_format.h"

namespace player_remote {
namespace {

struct HelpLine {
  std::string_view name;
  std::string_view description;
};

// The help shows the rows in this order. Each description brings its own " - " and line feed.
constexpr HelpLine kHelpLines[] = {
    {"Info", " - Some information about the dll.\n"},
    {"Play", " - Plays the current file loaded in Winamp.\n"},
    {"Stop", " - Stops the current playing file.\n"},
    {"Pause", " - Pauses the current file.  Use again to resume.\n"},
    {"Next", " - Skips to the next track.\n"},
    {"Prev", " - Skips to the previous track.\n"},
    {"VolUp", " - Raise the volume slightly.\n"},
    {"VolDown", " - Lowers the volume slightly.\n"},
    {"Mute", " - Sets the volume to 0.\n"},
    {"TrackInfo", " - Shows what track is playing.  Stores in variable TunokCurrentTrack.\n"},
};

}  // namespace

void WriteHelp(host_plugin::ReplyWriter& reply) {
  reply.Append("/showme {");
  host_plugin::AppendHelpHeading(reply, "Tunok.dll");
  for (const HelpLine& line : kHelpLines) {
    host_plugin::AppendHelpEntry(reply, line.name, line.description);
  }
  reply.Append("}");
}

void WriteVersion(host_plugin::ReplyWriter& reply) { host_plugin::AppendVersionLine(reply, "1.0"); }

void WriteInfo(const host_plugin::InfoSettings& settings, host_plugin::ReplyWriter& reply) {
  reply.Append("/showme {\n     Author: ");
  // The two settings are escaped because they may hold bytes special to the host; the literals
  // around them go in unescaped.
  reply.AppendHostSafe(settings.author);
  reply.Append("\n    Purpose: WinAmp Interface for Gloamery.\n      Email: ");
  reply.AppendHostSafe(settings.contact);
  reply.Append("\n");
}

}  // namespace player_remote
