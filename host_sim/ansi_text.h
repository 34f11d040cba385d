// Text for a terminal. Game text (an item's name, a track title) reaches
// what plugin-host prints, and a terminal obeys the control sequences in
// it: it may set the window's title, clear the screen or answer back. Only
// colour sequences may act; every other control byte is written out so that
// it shows. Text is 8-bit with no locale: a byte 0x80-0x9F on its own is a
// printable character of the Windows code pages, or part of a UTF-8 one,
// and stays.
#ifndef HOST_SIM_ANSI_TEXT_H_
#define HOST_SIM_ANSI_TEXT_H_

#include <string>
#include <string_view>

namespace host_sim {

// Returns `text` as plugin-host prints it. A colour sequence (ESC "[", then
// digits and ";" only, then "m") is kept when `color`, else taken out. Every
// other control is written out: each byte below 0x20 but tab and line feed
// (a line feed ends a printed line), DEL, and the two-byte UTF-8 forms of the
// C1 controls (C2 80 to C2 9F), as ShowControlBytes writes them. Every other
// byte stays.
std::string ForTerminal(std::string_view text, bool color);

// Returns `text` with every control written out, so that it shows instead
// of acting on the terminal: "\n", "\r", "\t" for those bytes, else "\x" and
// two lower-case hex digits for each byte of 0x00-0x1F, 0x7F and of the
// UTF-8 C1 controls (C2 80 to C2 9F give "\xc2\x80" to "\xc2\x9f"). Every
// other byte stays.
std::string ShowControlBytes(std::string_view text);

}  // namespace host_sim

#endif  // HOST_SIM_ANSI_TEXT_H_
