/*
 * Works byte by byte: one function escapes a text, the other cuts escaped text without splitting a
 * pair.
 */
#include "tests/support/host_safe_form.h"

namespace test_support {

std::string HostSafeForm(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // For " /a/b;" first is 1, so only the leading slash is escaped, giving " \/a/b\;".
    if (std::string_view("{};@\\").find(c) != std::string_view::npos || (i == first && c == '/')) {
      out += '\\';
    }
    out += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return out;
}

std::string_view WholeUnitsOf(std::string_view text, std::size_t room) {
  std::size_t kept = 0;
  while (kept < text.size()) {
    // With room 2, "a\;b" keeps just "a", since the pair would end at byte 3.
    const std::size_t unit = text[kept] == '\\' && kept + 1 < text.size() ? 2 : 1;
    if (kept + unit > room) break;
    kept += unit;
  }
  return text.substr(0, kept);
}

}  // namespace test_support
