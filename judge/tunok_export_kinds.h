// What each of Tunok's exports does, for the tests' lists that must cover
// every export of a kind: they take the exports from Tunok.def
// (tunok_exports.inc, from the tunok_export_list target) and each one's
// kind from here; a program that includes this header does not build while
// an export of Tunok.def has no kind, and the message names it.
#ifndef JUDGE_TUNOK_EXPORT_KINDS_H_
#define JUDGE_TUNOK_EXPORT_KINDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "judge/export_kinds.h"

namespace judge {

enum class TunokKind {
  kKeepsCallback,  // CallbackAddress: keeps the host's address, no reply
  kPlainLine,      // one line the host shows and does not run (version)
  kShowme,         // one /showme command (help, info)
  kPlayerCommand,  // one message to the player, no reply
  kTrackReport,    // asks the player, then /showme and /var of the track
};

struct TunokExportKind {
  std::string_view name;
  TunokKind kind;
};

inline constexpr TunokExportKind kTunokExportKinds[] = {
    {"Version", TunokKind::kPlainLine},     {"CallbackAddress", TunokKind::kKeepsCallback},
    {"Info", TunokKind::kShowme},           {"Help", TunokKind::kShowme},
    {"Play", TunokKind::kPlayerCommand},    {"Pause", TunokKind::kPlayerCommand},
    {"Stop", TunokKind::kPlayerCommand},    {"Prev", TunokKind::kPlayerCommand},
    {"Next", TunokKind::kPlayerCommand},    {"VolUp", TunokKind::kPlayerCommand},
    {"VolDown", TunokKind::kPlayerCommand}, {"Mute", TunokKind::kPlayerCommand},
    {"TrackInfo", TunokKind::kTrackReport},
};

// Tunok's exports, in the order of Tunok.def.
inline constexpr std::string_view kTunokExports[] = {
#define DEF_EXPORT(name) #name,
#include "tunok_exports.inc"
#undef DEF_EXPORT
};

#define DEF_EXPORT(name)                                \
  static_assert(HasKindNamed(kTunokExportKinds, #name), \
                "Tunok's export " #name " has no kind in tests/support/tunok_export_kinds.h");
#include "tunok_exports.inc"
#undef DEF_EXPORT
static_assert(EveryKindNamedIn(kTunokExportKinds, kTunokExports),
              "a kind in kTunokExportKinds names no export of Tunok.def");

// Tunok's exports of `kind`, in the order of Tunok.def.
inline std::vector<std::string> TunokExportsOf(TunokKind kind) {
  return ExportsWhere(kTunokExportKinds, kTunokExports, [kind](const TunokExportKind& export_kind) {
    return export_kind.kind == kind;
  });
}

}  // namespace judge

#endif  // JUDGE_TUNOK_EXPORT_KINDS_H_
