// Tunok's fixed texts: the version line, the Info text and the help. Each
// writes the whole reply. Every text fits the host's reply capacity: the
// build refuses Info settings that would make the Info text too long.
#ifndef PLAYER_REMOTE_TUNOK_TEXTS_H_
#define PLAYER_REMOTE_TUNOK_TEXTS_H_

#include <string_view>

#include "host_plugin/help_format.h"
#include "host_plugin/reply_writer.h"

namespace player_remote {

// Version: the version line "1.0 - Call dll function Help for info." with
// Help in bright cyan; 49 bytes, no host command.
void WriteVersion(host_plugin::ReplyWriter& reply);

// Info: a /showme of the author, the purpose and the contact, left open (it
// ends with a newline and no closing brace, as the host takes it). The
// author and the contact go in host-safe form. 82 bytes plus both as
// written.
void WriteInfo(const host_plugin::InfoSettings& settings, host_plugin::ReplyWriter& reply);

// Help: one /showme with a heading and a line for each of Info and the nine
// player exports. 609 bytes; Tunok has no help keywords.
void WriteHelp(host_plugin::ReplyWriter& reply);

}  // namespace player_remote

#endif  // PLAYER_REMOTE_TUNOK_TEXTS_H_
