// Tunok's exports: each hands one operation of the core this build's player
// backend and the reply's writer; no Tunok export reads `args`.
// CallbackAddress is the one every plug-in shares
// (host_plugin/host_callback.cpp).
#include "host_plugin/plugin_export.h"
#include "player_remote/info_settings.h"
#include "player_remote/player_platform.h"
#include "player_remote/player_remote.h"
#include "player_remote/tunok_texts.h"

namespace player_remote {
namespace {

// Fixed at build time from the two macros, so changing either text takes a rebuild.
constexpr host_plugin::InfoSettings kInfoSettings = {TUNOK_AUTHOR, TUNOK_CONTACT};

}  // namespace
}  // namespace player_remote

using host_plugin::RunExport;
using player_remote::PlayerCommand;
using player_remote::SendPlayerCommand;
using player_remote::SystemPlayerPlatform;

HOST_PLUGIN_EXPORT(Version) { RunExport(reply, player_remote::WriteVersion); }
HOST_PLUGIN_EXPORT(Info) {
  RunExport(reply, player_remote::WriteInfo, player_remote::kInfoSettings);
}
HOST_PLUGIN_EXPORT(Help) { RunExport(reply, player_remote::WriteHelp); }

// SendPlayerCommand takes no writer, so this export and the seven other commands down to Mute pass
// only the backend and the command, and the operation itself has no means of writing a reply or
// telling whether a player was found.
HOST_PLUGIN_EXPORT(Play) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kPlay);
}
HOST_PLUGIN_EXPORT(Pause) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kPause);
}
HOST_PLUGIN_EXPORT(Stop) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kStop);
}
HOST_PLUGIN_EXPORT(Prev) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kPrev);
}
HOST_PLUGIN_EXPORT(Next) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kNext);
}
HOST_PLUGIN_EXPORT(VolUp) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kVolUp);
}
HOST_PLUGIN_EXPORT(VolDown) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kVolDown);
}
// Sets the volume to 0 and remembers no earlier level, so a second call does not bring the sound
// back.
HOST_PLUGIN_EXPORT(Mute) {
  RunExport(reply, SendPlayerCommand, SystemPlayerPlatform(), PlayerCommand::kMute);
}

// Unlike the commands above, ReportCurrentTrack takes the reply's writer as its last parameter;
// RunExport supplies it after the backend given here.
HOST_PLUGIN_EXPORT(TrackInfo) {
  RunExport(reply, player_remote::ReportCurrentTrack, SystemPlayerPlatform());
}
