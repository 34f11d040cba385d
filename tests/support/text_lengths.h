// The lengths in bytes of the plug-ins' fixed texts: figures of the
// product's own, held on purpose, so that a changed help text shows as a
// changed figure, and held here once for the texts' unit tests and the
// tests through the loaded modules. The Info texts add their two settings,
// in host-safe form, to the fixed bytes given here.
#ifndef TESTS_SUPPORT_TEXT_LENGTHS_H_
#define TESTS_SUPPORT_TEXT_LENGTHS_H_

#include <cstddef>
#include <string_view>

namespace test_support {

struct HelpTopicLength {
  std::string_view topic;  // Help's args; "" is the index
  std::size_t length;
};

inline constexpr HelpTopicLength kBrevoidHelpLengths[] = {
    {"", 465},           {"Abbr", 277},        {"Effects", 324}, {"Affects", 323},
    {"Attributes", 346}, {"ItemCustom", 1027}, {"Data", 1229},
};

// Help with a keyword it does not know.
inline constexpr std::size_t kBrevoidUnknownTopicLength = 72;
inline constexpr std::size_t kBrevoidVersionLength = 49;
// Info's fixed bytes (Help Info's are BREVOID_INFO_SETTINGS_FIXED_BYTES).
inline constexpr std::size_t kBrevoidInfoFixedLength = 93;

// Tunok's Help, whatever its args, and its Version line.
inline constexpr std::size_t kTunokHelpLength = 609;
inline constexpr std::size_t kTunokVersionLength = 49;

}  // namespace test_support

#endif  // TESTS_SUPPORT_TEXT_LENGTHS_H_
