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

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence of two to four bytes at `at`, or 0
// when none starts there: no overlong form, no surrogate, nothing above
// U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xbf;
  if (InRange(lead, 0xc2, 0xdf)) {
    length = 2;
  } else if (InRange(lead, 0xe0, 0xef)) {
    length = 3;
    if (lead == 0xe0) second_low = 0xa0;
    if (lead == 0xed) second_high = 0x9f;
  } else if (InRange(lead, 0xf0, 0xf4)) {
    length = 4;
    if (lead == 0xf0) second_low = 0x90;
    if (lead == 0xf4) second_high = 0x8f;
  } else {
    return 0;
  }
  if (left < length || !InRange(byte(1), second_low, second_high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!InRange(byte(i), 0x80, 0xbf)) return 0;
  }
  return length;
}

// The unit of text at `at`: its length, and whether a terminal would obey
// it (a byte below 0x20 or DEL, a UTF-8 C1 control, or where
// kLoneC1BytesAreControls a byte 0x80-0x9F outside a UTF-8 sequence).
struct Unit {
  std::size_t length;
  bool control;
};

Unit UnitAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7f) return {1, true};
  if (const std::size_t sequence = Utf8SequenceAt(text, at)) {
    const bool c1 = byte == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
    return {sequence, c1};
  }
  return {1, kLoneC1BytesAreControls && InRange(byte, 0x80, 0x9f)};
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

// `text` with every control written out, but tab where `keep_tab`.
std::string Shown(std::string_view text, bool keep_tab) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Unit unit = UnitAt(text, i);
    if (!unit.control || (keep_tab && text[i] == '\t')) {
      out.append(text.substr(i, unit.length));
      i += unit.length;
      continue;
    }
    for (std::size_t end = i + unit.length; i < end; ++i) AppendShown(out, text[i]);
  }
  return out;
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
    const Unit unit = UnitAt(text, i);
    if (!unit.control || text[i] == '\t' || text[i] == '\n') {
      out.append(text.substr(i, unit.length));
      i += unit.length;
      continue;
    }
    for (std::size_t end = i + unit.length; i < end; ++i) AppendShown(out, text[i]);
  }
  return out;
}

std::string ShowControlBytes(std::string_view text) { return Shown(text, false); }

std::string ShowSent(std::string_view text) { return Shown(text, true); }

}  // namespace host_sim
