/*
 * Composes the shared reply shapes piece by piece through the caller's ReplyWriter, handing over
 * each argument as it came, with no host-safe escaping here.
 */
#include "host_plugin/help_format.h"

#include "host_plugin/colors.h"

namespace host_plugin {

void AppendVersionLine(ReplyWriter& reply, std::string_view version) {
  reply.Append(version);
  reply.Append(" - Call dll function ");
  AppendHelpEntry(reply, "Help", " for info.");
}

void AppendHelpHeading(ReplyWriter& reply, std::string_view library_file) {
  constexpr std::string_view kTitleStart = "Help for ";
  reply.Append("\n\n");
  reply.Append(kColorTitle);
  reply.Append(kTitleStart);
  reply.Append(library_file);
  reply.Append('\n');
  reply.Append(kColorRule);
  // The colour sequences show no characters, so they are not counted: a 10-byte file name after
  // the 9-byte title start gives 19 signs.
  for (std::size_t i = 0; i < kTitleStart.size() + library_file.size(); ++i) reply.Append('=');
  reply.Append('\n');
  reply.Append(kColorReset);
}

void AppendHelpEntry(ReplyWriter& reply, std::string_view name, std::string_view description) {
  reply.Append(kColorName);
  reply.Append(name);
  reply.Append(kColorReset);
  reply.Append(description);
}

}  // namespace host_plugin
