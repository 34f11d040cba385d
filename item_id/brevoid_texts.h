// Brevoid's fixed texts: the version line, the Info text and the keyword
// help. Each writes the whole reply. Every text fits the host's reply
// capacity: the build refuses Info settings that would make one too long.
#ifndef ITEM_ID_BREVOID_TEXTS_H_
#define ITEM_ID_BREVOID_TEXTS_H_

#include <string_view>

#include "host_plugin/help_format.h"
#include "host_plugin/reply_writer.h"

namespace item_id {

// Version: "3.3 - Call dll function \x1b[1;36mHelp\x1b[0m for info.": 49 bytes, one
// plain line that is no host command.
void WriteVersion(host_plugin::ReplyWriter& reply);

// Info: "/showme {\n Author: <author>.\nPurpose: ...\n  Email: <contact>\n}". The
// author and the contact go in host-safe form.
void WriteInfo(const host_plugin::InfoSettings& settings, host_plugin::ReplyWriter& reply);

// Help: "/showme {", the heading "Help for Brevoid.dll", then the index when
// `args` is empty, the topic when `args` equals one of the keywords "Info",
// "Abbr", "Effects", "Affects", "Attributes", "ItemCustom", "Data" exactly
// (case-sensitive, no trimming), nothing for any other text; closed by "}".
void WriteHelp(const host_plugin::InfoSettings& settings, std::string_view keyword,
               host_plugin::ReplyWriter& reply);

}  // namespace item_id

#endif  // ITEM_ID_BREVOID_TEXTS_H_
