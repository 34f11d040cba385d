// Plain text from text with ANSI colour sequences, for output without colour.
#ifndef HOST_SIM_ANSI_TEXT_H_
#define HOST_SIM_ANSI_TEXT_H_

#include <string>
#include <string_view>

namespace host_sim {

// Returns `text` without its escape sequences: each control sequence (ESC "["
// parameters, then a final byte in 0x40-0x7E) goes whole, up to the end of
// the text when it has no final byte; any other ESC goes alone. Every other
// byte stays.
std::string StripAnsi(std::string_view text);

}  // namespace host_sim

#endif  // HOST_SIM_ANSI_TEXT_H_
