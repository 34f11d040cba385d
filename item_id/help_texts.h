// Brevoid's fixed texts: the version line, the Info text and the keyword
// help. Each Append* function writes its text behind what `reply` already
// holds; the host hands `reply` over empty, so the reply is that text alone.
// Every text fits the host's reply capacity (the build checks the Info
// settings against it).
#ifndef ITEM_ID_HELP_TEXTS_H_
#define ITEM_ID_HELP_TEXTS_H_

#include <string_view>

#include "host_plugin/reply_writer.h"

namespace item_id {

// Whom the Info texts name. `contact` is the plain address.
struct InfoSettings {
  std::string_view author;
  std::string_view contact;
};

// The build settings BREVOID_AUTHOR and BREVOID_CONTACT.
InfoSettings BuildInfoSettings();

// "3.3 - Call dll function \x1b[1;36mHelp\x1b[0m for info.": 49 bytes, one
// plain line that is no host command.
void AppendVersion(host_plugin::ReplyWriter& reply);

// "/showme {\n Author: <author>.\nPurpose: ...\n  Email: <contact>\n}". The
// author and the contact go in host-safe form, so the contact's at sign
// gets the backslash the host needs.
void AppendInfo(host_plugin::ReplyWriter& reply,
                const InfoSettings& settings = BuildInfoSettings());

// "/showme {", the heading "Help for Brevoid.dll", then the index when
// `args` is empty, the topic when `args` equals one of the keywords "Info",
// "Abbr", "Effects", "Affects", "Attributes", "ItemCustom", "Data" exactly
// (case-sensitive, no trimming), nothing for any other text; closed by "}".
void AppendHelp(std::string_view args, host_plugin::ReplyWriter& reply,
                const InfoSettings& settings = BuildInfoSettings());

}  // namespace item_id

#endif  // ITEM_ID_HELP_TEXTS_H_
