// Tunok's fixed texts: the help, the version line and the Info text. Each
// replaces the reply and always fits the host's reply buffer.
#ifndef PLAYER_REMOTE_TUNOK_TEXTS_H_
#define PLAYER_REMOTE_TUNOK_TEXTS_H_

#include <string_view>

#include "host_plugin/reply_writer.h"

namespace player_remote {

// The help: one /showme with a heading and a line for each of Info and the
// nine player exports. 609 bytes; Tunok has no help keywords.
void WriteHelp(host_plugin::ReplyWriter& reply);

// The version line "1.0 - Call dll function Help for info." with Help in
// bright cyan; 49 bytes, no host command.
void WriteVersion(host_plugin::ReplyWriter& reply);

// The Info text: a /showme of the author, the purpose and the contact, left
// open (it ends with a newline and no closing brace, as the host takes it).
// `author` and `contact` are plain texts; they go in host-safe, so the
// contact's at sign gets its backslash. 82 bytes plus both as written.
void WriteInfo(std::string_view author, std::string_view contact, host_plugin::ReplyWriter& reply);

}  // namespace player_remote

#endif  // PLAYER_REMOTE_TUNOK_TEXTS_H_
