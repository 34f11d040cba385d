// Text for a terminal. Game text (an item's name, a track title) reaches
// what plugin-host prints, and a terminal obeys the control sequences in
// it: it may set the window's title, clear the screen or answer back. Only
// colour sequences may act; every other control is written out so that it
// shows.
//
// Text is 8-bit with no locale. Valid UTF-8, accented names included, stays
// as it is. A byte 0x80-0x9F that is no part of a valid UTF-8 sequence is,
// on a POSIX terminal, either invalid UTF-8 or, in an 8-bit locale, a C1
// control (0x9B is CSI there), so it is written out. A Windows console
// prints it as a character of its code page (Windows-1252 has the euro
// sign, dashes and curly quotes there), so on Windows it stays.
#ifndef HOST_SIM_ANSI_TEXT_H_
#define HOST_SIM_ANSI_TEXT_H_

#include <string>
#include <string_view>

namespace host_sim {

// Whether this system's terminal takes a lone byte 0x80-0x9F as a control.
#ifdef _WIN32
inline constexpr bool kLoneC1BytesAreControls = false;
#else
inline constexpr bool kLoneC1BytesAreControls = true;
#endif

// Returns `text` as plugin-host prints it. A colour sequence (ESC "[", then
// digits and ";" only, then "m") is kept when `color`, else taken out. Every
// other control is written out as ShowControlBytes writes it, but tab and
// line feed (a line feed ends a printed line). Every other byte stays.
std::string ForTerminal(std::string_view text, bool color);

// Returns `text` with every control written out, so that it shows instead
// of acting on the terminal: "\n", "\r", "\t" for those bytes, else "\x" and
// two lower-case hex digits for each byte of a control. The controls are
// the bytes 0x00-0x1F and 0x7F, the UTF-8 forms of the C1 controls (C2 80
// to C2 9F give "\xc2\x80" to "\xc2\x9f") and, where
// kLoneC1BytesAreControls, a byte 0x80-0x9F that is no part of a valid
// UTF-8 sequence. Every other byte stays.
std::string ShowControlBytes(std::string_view text);

// Returns `text`, a line sent to the game, as plugin-host shows it: what is
// shown is what is sent, so every control, a colour sequence's ESC
// included, is written out as ShowControlBytes writes it, but tab, which
// shows as the game gets it.
std::string ShowSent(std::string_view text);

}  // namespace host_sim

#endif  // HOST_SIM_ANSI_TEXT_H_
