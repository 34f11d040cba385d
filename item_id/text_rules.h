// Byte-level text rules of the item record. They are ASCII only and ignore
// the locale: the game's texts are 8-bit, and <cctype> would depend on the
// locale and is undefined for bytes above 127 held in a signed char.
#ifndef ITEM_ID_TEXT_RULES_H_
#define ITEM_ID_TEXT_RULES_H_

#include "item_id/inline_text.h"

namespace item_id {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Turns A-Z into a-z; every other byte stays.
void LowerAscii(InlineText& text);

// Removes white space from the end of `text`.
void TrimTrailingWhiteSpace(InlineText& text);

}  // namespace item_id

#endif  // ITEM_ID_TEXT_RULES_H_
