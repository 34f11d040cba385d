// Tunok's thirteen exports. Each turns the host's call into one call of the
// core on this build's player backend; the player commands leave the reply
// empty.
#include "host_plugin/host_safe.h"
#include "host_plugin/plugin_export.h"
#include "host_plugin/reply_writer.h"
#include "player_remote/host_callback.h"
#include "player_remote/info_settings.h"
#include "player_remote/player_platform.h"
#include "player_remote/player_remote.h"
#include "player_remote/tunok_texts.h"

using player_remote::PlayerCommand;

namespace {

// The build checked the settings against the reply capacity with these
// figures; they must be this code's own.
static_assert(TUNOK_INFO_SETTINGS_HOST_SAFE_BYTES == host_plugin::HostSafeLength(TUNOK_AUTHOR) +
                                                         host_plugin::HostSafeLength(TUNOK_CONTACT),
              "the build counts the Info settings' host-safe length otherwise");

// Constant-initialised, so it is null from the moment the library is loaded.
constinit player_remote::HostCallback loaded_host_callback;

// The helpers take `args` only to ignore it: no Tunok export reads it.
void RunCommand(const char* /*args*/, char* reply, PlayerCommand command) {
  host_plugin::RunExport(reply, [command] {
    player_remote::SendPlayerCommand(player_remote::SystemPlayerPlatform(), command);
  });
}

template <typename Write>
void RunReply(const char* /*args*/, char* reply, Write&& write) {
  host_plugin::RunExport(reply, [&] {
    host_plugin::ReplyWriter writer(reply);
    write(writer);
  });
}

}  // namespace

HOST_PLUGIN_EXPORT(Version) {
  RunReply(args, reply,
           [](host_plugin::ReplyWriter& writer) { player_remote::WriteVersion(writer); });
}

extern "C" HOST_PLUGIN_VISIBLE void HOST_PLUGIN_CALL CallbackAddress(char* hostCallback,
                                                                     char* reply) {
  host_plugin::RunExport(reply, [hostCallback] { loaded_host_callback.Store(hostCallback); });
}

HOST_PLUGIN_EXPORT(Info) {
  RunReply(args, reply, [](host_plugin::ReplyWriter& writer) {
    player_remote::WriteInfo(TUNOK_AUTHOR, TUNOK_CONTACT, writer);
  });
}

HOST_PLUGIN_EXPORT(Help) {
  RunReply(args, reply, [](host_plugin::ReplyWriter& writer) { player_remote::WriteHelp(writer); });
}

HOST_PLUGIN_EXPORT(Play) { RunCommand(args, reply, PlayerCommand::kPlay); }
HOST_PLUGIN_EXPORT(Pause) { RunCommand(args, reply, PlayerCommand::kPause); }
HOST_PLUGIN_EXPORT(Stop) { RunCommand(args, reply, PlayerCommand::kStop); }
HOST_PLUGIN_EXPORT(Prev) { RunCommand(args, reply, PlayerCommand::kPrev); }
HOST_PLUGIN_EXPORT(Next) { RunCommand(args, reply, PlayerCommand::kNext); }
HOST_PLUGIN_EXPORT(VolUp) { RunCommand(args, reply, PlayerCommand::kVolUp); }
HOST_PLUGIN_EXPORT(VolDown) { RunCommand(args, reply, PlayerCommand::kVolDown); }
HOST_PLUGIN_EXPORT(Mute) { RunCommand(args, reply, PlayerCommand::kMute); }

HOST_PLUGIN_EXPORT(TrackInfo) {
  RunReply(args, reply, [](host_plugin::ReplyWriter& writer) {
    player_remote::ReportCurrentTrack(player_remote::SystemPlayerPlatform(), writer);
  });
}
