// The replies of ItemBrief and ItemCustom as the guide states their rules,
// written apart from the plug-in's code and with plain strings: what the
// tests and the benchmarks hold the replies to. Each reply comes as one
// printf call, so a benchmark's baseline can print the same bytes from the
// fields already stored. Free of any test framework.
#ifndef JUDGE_ID_STRING_MODEL_H_
#define JUDGE_ID_STRING_MODEL_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace judge {

// One reply as one printf call: `format`, whose only conversions are %s
// (and "%%" for a '%'), and the field texts, in their host-safe form, that
// its %s stand for.
struct PrintedLine {
  std::string format;
  std::vector<std::string> texts;
};

// What `line` prints.
std::string Printed(const PrintedLine& line);

// The item's fields as the setters store them, by the letter of their
// ItemCustom token: a attributes, A armour class, c condition, d and D the
// dice's count and sides, e effects, f and F the affects' names, m and M
// their modifiers, l level, L locations, n name, t type, v value, w weight,
// s spell names, S spell level, h and H the charges left and at most.
class ModelFields {
 public:
  static constexpr std::string_view kLetters = "aAcdefFlLntvwmMDsShH";

  std::string& operator[](char letter) { return fields_[kLetters.find(letter)]; }
  const std::string& operator[](char letter) const { return fields_[kLetters.find(letter)]; }

 private:
  std::array<std::string, kLetters.size()> fields_;
};

// ItemBrief's reply after `command`: the name, ':', then the labelled
// pieces with the default labels, each field that is empty left out but
// the locations.
PrintedLine BriefLine(const ModelFields& fields, std::string_view command);

// ItemCustom's reply for `format`, step by step: each token's field, an
// empty one taking back its word, trailing spaces trimmed. Neither the
// output limit nor the reply's capacity is reached.
PrintedLine CustomLine(const ModelFields& fields, std::string_view format);

}  // namespace judge

#endif  // JUDGE_ID_STRING_MODEL_H_
