// Byte-level text rules of the item record. They are ASCII only and ignore
// the locale: the game's texts are 8-bit, and <cctype> would depend on the
// locale and is undefined for bytes above 127 held in a signed char.
#ifndef ITEM_ID_TEXT_RULES_H_
#define ITEM_ID_TEXT_RULES_H_

#include <string_view>

#include "host_plugin/host_text_rule.h"
#include "item_id/inline_text.h"

namespace item_id {

// The text becomes a copy of `from` with A-Z turned into a-z; every other
// byte stays. Each byte is read from `from`, never from what was just
// written, so the stores of the copy are not read back. Returns false,
// leaving the text as it was, when its storage cannot be had. REQUIRES:
// `from` lies outside the text's storage.
[[nodiscard]] bool AssignLowerAscii(InlineText& text, std::string_view from);

// `text` without the white space at its end: the host's white space
// (host_plugin::IsHostWhiteSpace).
std::string_view WithoutTrailingWhiteSpace(std::string_view text);

// Removes white space from the end of `text`.
void TrimTrailingWhiteSpace(InlineText& text);

}  // namespace item_id

#endif  // ITEM_ID_TEXT_RULES_H_
