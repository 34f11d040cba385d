// The host-safe form of a text, written out here on its own so that tests
// can compute the text they expect without the code under test.
#ifndef TESTS_SUPPORT_HOST_SAFE_FORM_H_
#define TESTS_SUPPORT_HOST_SAFE_FORM_H_

#include <string>
#include <string_view>

namespace test_support {

// `text` with a backslash before each of { } ; @ \ and before a '/' that
// follows only white space (space, tab, LF, VT, FF, CR) at its start, and
// each CR and LF replaced by a space.
std::string HostSafeForm(std::string_view text);

}  // namespace test_support

#endif  // TESTS_SUPPORT_HOST_SAFE_FORM_H_
