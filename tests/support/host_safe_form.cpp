#include "tests/support/host_safe_form.h"

namespace test_support {

std::string HostSafeForm(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::string_view("{};@\\").find(c) != std::string_view::npos || (i == first && c == '/')) {
      out += '\\';
    }
    out += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return out;
}

}  // namespace test_support
