// Parts of a text by position, with bounds the caller has proven: the
// plug-ins hold no code that could throw, and std::string_view::substr
// throws where its position is out of range.
#ifndef HOST_PLUGIN_TEXT_SLICES_H_
#define HOST_PLUGIN_TEXT_SLICES_H_

#include <cstddef>
#include <string_view>

#include "host_plugin/text_engine.h"

namespace host_plugin {

// Returns the bytes of `text` from `pos` on, at most `count` of them.
// REQUIRES: pos <= text.size().
constexpr std::string_view Slice(std::string_view text, std::size_t pos,
                                 std::size_t count = std::string_view::npos) {
  const std::size_t rest = text.size() - pos;
  return std::string_view(text.data() + pos, count < rest ? count : rest);
}

// A text split at its first separator: the bytes before it and after it.
// Without a separator `before` is the whole text and `after` is empty.
struct TextSplit {
  std::string_view before;
  std::string_view after;
  bool found;
};

inline TextSplit SplitAtFirst(std::string_view text, char separator) {
  const std::size_t at = FindByte(text, separator);
  if (at == std::string_view::npos) return {text, {}, false};
  return {std::string_view(text.data(), at),
          std::string_view(text.data() + at + 1, text.size() - at - 1), true};
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_TEXT_SLICES_H_
