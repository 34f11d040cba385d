#include "host_sim/ansi_text.h"

#include <cstddef>

namespace host_sim {
namespace {

constexpr char kEsc = '\x1b';

// The length of the colour sequence at `at`, or 0 when none starts there.
std::size_t ColorSequenceAt(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != kEsc || text[at + 1] != '[') return 0;
  for (std::size_t i = at + 2; i < text.size(); ++i) {
    if (text[i] == 'm') return i + 1 - at;
    if (!((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) return 0;
  }
  return 0;
}

// The bytes of the control at `at` that a terminal would obey: 1 for a byte
// below 0x20 or DEL, 2 for a UTF-8 C1 control, 0 for any other byte.
std::size_t ControlAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7f) return 1;
  if (byte == 0xc2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9f) return 2;
  }
  return 0;
}

void AppendShown(std::string& out, char c) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c == '\t') {
    out += "\\t";
  } else {
    out += "\\x";
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0xf]);
  }
}

}  // namespace

std::string ForTerminal(std::string_view text, bool color) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t sequence = ColorSequenceAt(text, i)) {
      if (color) out.append(text.substr(i, sequence));
      i += sequence;
      continue;
    }
    const std::size_t control = ControlAt(text, i);
    if (control == 0 || text[i] == '\t' || text[i] == '\n') {
      out.push_back(text[i++]);
      continue;
    }
    for (std::size_t end = i + control; i < end; ++i) AppendShown(out, text[i]);
  }
  return out;
}

std::string ShowControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t control = ControlAt(text, i);
    if (control == 0) {
      out.push_back(text[i++]);
      continue;
    }
    for (std::size_t end = i + control; i < end; ++i) AppendShown(out, text[i]);
  }
  return out;
}

}  // namespace host_sim
