// The shapes every plug-in's version line and help text share, so both
// plug-ins look alike to the player.
#ifndef HOST_PLUGIN_HELP_FORMAT_H_
#define HOST_PLUGIN_HELP_FORMAT_H_

#include <string_view>

#include "host_plugin/reply_writer.h"

namespace host_plugin {

// Whom a plug-in's Info text names: the build settings <PLUGIN>_AUTHOR and
// <PLUGIN>_CONTACT as typed, handed in by the export layer. Both go into the
// reply in host-safe form, so the contact's at sign gets the backslash the
// host needs.
struct InfoSettings {
  std::string_view author;
  std::string_view contact;
};

// Appends `version`, " - Call dll function ", the word Help in kColorName,
// kColorReset and " for info.": one plain line, no host command.
void AppendVersionLine(ReplyWriter& reply, std::string_view version);

// Appends a help heading: two line ends, "Help for " and `library_file` in
// kColorTitle, a line end, a rule of "=" as long as that title in
// kColorRule, a line end and kColorReset.
void AppendHelpHeading(ReplyWriter& reply, std::string_view library_file);

// Appends one help entry: `name` in kColorName, kColorReset, then
// `description` as it stands.
void AppendHelpEntry(ReplyWriter& reply, std::string_view name, std::string_view description);

}  // namespace host_plugin

#endif  // HOST_PLUGIN_HELP_FORMAT_H_
