// Text for a terminal: colour sequences taken out for output without colour,
// control bytes made visible in diagnostics.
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

// Returns `text` with each control byte (0x00-0x1F, 0x7F) written out, so
// that it shows instead of acting on the terminal: "\n", "\r", "\t", else
// "\x" and two lower-case hex digits ("\x1b"). Every other byte stays.
std::string ShowControlBytes(std::string_view text);

}  // namespace host_sim

#endif  // HOST_SIM_ANSI_TEXT_H_
