// ItemCustom: the player's own format, filled from the item.
//
// A format is copied to the output character by character, except that "%"
// with one of the twenty letters of kItemFieldLetters behind it is a token:
// it becomes its field's text, or, when that field is empty, takes back the
// part of the output word already written (CutBackToSpace) and drops the
// rest of the format word with the one space that ends it (SkipFormatWord).
#ifndef ITEM_ID_CUSTOM_FORMATTER_H_
#define ITEM_ID_CUSTOM_FORMATTER_H_

#include <cstddef>
#include <string_view>

#include "host_plugin/reply_writer.h"
#include "item_id/id_state.h"

namespace item_id {

// The formatter starts no further step once the output holds this many
// bytes (escaped bytes counted); a step begun below it is completed.
inline constexpr std::size_t kCustomOutputLimit = 5000;

// ItemCustom: writes `format` (the caller's command included) with each
// %-token replaced by its field's host-safe text and each empty token's word
// taken out, the output limit tested before each step, trailing spaces
// trimmed (never the first character). Once `out` is full the text ends
// there and is trimmed as it stands. Reads only the fields; changes nothing
// in the state. REQUIRES: `out` is empty.
void FormatCustom(const IdState& state, std::string_view format, host_plugin::ReplyWriter& out);

// The pieces of the formatter that work on the output and on the format
// alone.

// Shortens `out` to end right after its last space at a position of 1 or
// more (a space at the end removes nothing); with no such space `out`
// becomes empty, even when its first character is a space.
void CutBackToSpace(host_plugin::ReplyWriter& out);

// From `token`, the position of a token letter in `format`, returns the
// position of the first space at or after it, or the position of the last
// character of `format` when no space follows. REQUIRES: token < size.
std::size_t SkipFormatWord(std::string_view format, std::size_t token);

// Removes trailing spaces from `out`, never its first character: an output
// of spaces only becomes one space.
void TrimTrailingSpaces(host_plugin::ReplyWriter& out);

}  // namespace item_id

#endif  // ITEM_ID_CUSTOM_FORMATTER_H_
