// The host-safe form of a text, and where a reply is cut, written out here
// on their own so that tests can compute the text they expect without the
// code under test.
#ifndef JUDGE_HOST_SAFE_FORM_H_
#define JUDGE_HOST_SAFE_FORM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace judge {

// `text` with a backslash before each of kHostSpecialBytes ({ } ; @ \) and
// before a '/' that follows only white space (kHostWhiteSpace) at its
// start, and each line break (CR, LF) replaced by a space.
std::string HostSafeForm(std::string_view text);

// The first units of `text` that fit `room` bytes, read from its start: a
// backslash and the byte after it are one unit (an escape pair), a backslash
// that ends the text and any other byte are one each. A reply that runs out
// of room keeps exactly these, so it never ends inside an escape pair.
std::string_view WholeUnitsOf(std::string_view text, std::size_t room);

}  // namespace judge

#endif  // JUDGE_HOST_SAFE_FORM_H_
