#include "item_id/text_rules.h"

namespace item_id {

void LowerAscii(InlineText& text) {
  char* const bytes = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (bytes[i] >= 'A' && bytes[i] <= 'Z') bytes[i] = static_cast<char>(bytes[i] - 'A' + 'a');
  }
}

void TrimTrailingWhiteSpace(InlineText& text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhiteSpace(text.data()[end - 1])) --end;
  text.truncate(end);
}

}  // namespace item_id
