#include "judge/host_safe_form.h"

#include "judge/host_syntax.h"

namespace judge {

std::string HostSafeForm(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kHostWhiteSpace);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (kHostSpecialBytes.find(c) != std::string_view::npos || (i == first && c == '/')) {
      out += '\\';
    }
    out += kHostLineBreaks.find(c) != std::string_view::npos ? ' ' : c;
  }
  return out;
}

std::string_view WholeUnitsOf(std::string_view text, std::size_t room) {
  std::size_t kept = 0;
  while (kept < text.size()) {
    const std::size_t unit = text[kept] == '\\' && kept + 1 < text.size() ? 2 : 1;
    if (kept + unit > room) break;
    kept += unit;
  }
  return text.substr(0, kept);
}

}  // namespace judge
