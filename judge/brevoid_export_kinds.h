// What each of Brevoid's exports takes and what its reply must be, for the
// lists outside the plug-in that must know it of every export: the fuzz
// driver's oracle and the end-to-end tests of the setters. Each takes the
// exports from Brevoid.def (brevoid_exports.inc, from the
// brevoid_export_list target) and each one's kind from here; a program that
// includes this header does not build while an export of Brevoid.def has no
// kind, and the message names it. A header alone, so that the fuzz driver,
// which is built without the tests' support code, includes it too.
#ifndef JUDGE_BREVOID_EXPORT_KINDS_H_
#define JUDGE_BREVOID_EXPORT_KINDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "judge/export_kinds.h"

namespace judge {

// Where an export's argument comes from.
enum class ArgsSource {
  kCaptured,     // the game's text, any bytes
  kPlayerTyped,  // the player's own text: backslashes, no { } ; @, CR or LF
};

// What an export's reply must be.
enum class BrevoidReply {
  kNone,       // the buffer stays exactly as the host handed it over
  kTable,      // empty args: one /showme listing; otherwise an edit, no reply
  kBrief,      // args, then the brief ID string: one game command
  kCustom,     // the formatted ID string: at most one game command
  kShowme,     // one /showme command (help, info)
  kPlainLine,  // one line the host shows and does not run (version)
};

struct BrevoidExportKind {
  std::string_view name;
  ArgsSource source;
  BrevoidReply reply;
};

// A new export's line goes at the end: the fuzz driver picks exports by
// their place here, and its seed inputs hold those places.
inline constexpr BrevoidExportKind kBrevoidExportKinds[] = {
    {"ItemClear", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemCondition", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemAffect", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemAcap", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemAttributes", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemDice", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemLocations", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemType", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemEffects", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemName", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemLevel", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemWeight", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemValue", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemSpellLevel", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemSpellName", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemCharges", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"ItemBrief", ArgsSource::kPlayerTyped, BrevoidReply::kBrief},
    {"ItemCustom", ArgsSource::kPlayerTyped, BrevoidReply::kCustom},
    {"Abbr", ArgsSource::kPlayerTyped, BrevoidReply::kTable},
    {"Effects", ArgsSource::kPlayerTyped, BrevoidReply::kTable},
    {"Affects", ArgsSource::kPlayerTyped, BrevoidReply::kTable},
    {"Attributes", ArgsSource::kPlayerTyped, BrevoidReply::kTable},
    {"Version", ArgsSource::kCaptured, BrevoidReply::kPlainLine},
    {"CallbackAddress", ArgsSource::kCaptured, BrevoidReply::kNone},
    {"Info", ArgsSource::kCaptured, BrevoidReply::kShowme},
    {"Help", ArgsSource::kCaptured, BrevoidReply::kShowme},
};

// Brevoid's exports, in the order of Brevoid.def.
inline constexpr std::string_view kBrevoidExports[] = {
#define DEF_EXPORT(name) #name,
#include "brevoid_exports.inc"
#undef DEF_EXPORT
};

#define DEF_EXPORT(name)                                  \
  static_assert(HasKindNamed(kBrevoidExportKinds, #name), \
                "Brevoid's export " #name " has no kind in tests/support/brevoid_export_kinds.h");
#include "brevoid_exports.inc"
#undef DEF_EXPORT
static_assert(EveryKindNamedIn(kBrevoidExportKinds, kBrevoidExports),
              "a kind in kBrevoidExportKinds names no export of Brevoid.def");

// Brevoid's exports whose reply is `reply`, in the order of Brevoid.def.
inline std::vector<std::string> BrevoidExportsReplying(BrevoidReply reply) {
  return ExportsWhere(
      kBrevoidExportKinds, kBrevoidExports,
      [reply](const BrevoidExportKind& export_kind) { return export_kind.reply == reply; });
}

}  // namespace judge

#endif  // JUDGE_BREVOID_EXPORT_KINDS_H_
