#include "bench/long_items.h"

namespace bench {

std::string LongName(bool escaped) {
  if (escaped) return std::string(kEscapedBriefNameSize, ';');
  std::string name;
  while (name.size() < kBriefNameSize) name += "a runed longsword of the old kings ";
  name.resize(kBriefNameSize);
  return name;
}

std::vector<NamedCall> LongNameItem(bool escaped) {
  return {{"ItemClear", ""}, {"ItemName", LongName(escaped)}};
}

std::vector<NamedCall> LongestItem(std::size_t reply_capacity) {
  const std::size_t longest_args = reply_capacity - 1;
  const std::string longest(longest_args, 'w');
  // One longest args text that the setter splits at `separator`.
  const auto split = [longest_args](char first, char separator) {
    // The parts add up to longest_args: 8191 gives 4095 + 1 + 4095. A capacity below 2 would wrap
    // the unsigned subtraction.
    return std::string(longest_args / 2, first) + separator +
           std::string(longest_args - longest_args / 2 - 1, 'w');
  };
  std::vector<NamedCall> calls = {{"ItemClear", ""}};
  for (const char* setter : {"ItemName", "ItemLevel", "ItemLocations", "ItemAcap", "ItemAttributes",
                             "ItemEffects", "ItemCondition", "ItemType", "ItemValue", "ItemWeight",
                             "ItemSpellName", "ItemSpellLevel"}) {
    calls.push_back({setter, longest});
  }
  calls.push_back({"ItemDice", split('3', 'd')});
  calls.push_back({"ItemCharges", split('1', ',')});
  // The first fills affect slot one, the second slot two.
  calls.push_back({"ItemAffect", split('A', ',')});
  calls.push_back({"ItemAffect", split('B', ',')});
  return calls;
}

std::vector<NamedCall> NamedItem(std::size_t name_size, char byte) {
  return {{"ItemClear", ""}, {"ItemName", std::string(name_size, byte)}};
}

// The words' formats fill about what the host's args can hold.
constexpr std::size_t kFormatSize = 8 * 1024;

std::string DroppedWordsFormat() {
  // Whole 5-byte words only: 1638 of them fit, 8190 bytes.
  std::string format;
  while (format.size() + 5 <= kFormatSize) format += "%n%s ";
  return format;
}

std::string KeptWordsFormat() {
  std::string format;
  while (format.size() + 4 <= kFormatSize) format += "%n, ";
  return format;
}

std::string NameRunWordsFormat() {
  std::string word;
  for (int i = 0; i < 38; ++i) word += "%n";
  // A word is 38 * 2 + 3 = 79 bytes, so 103 fit, 8137 bytes.
  word += "%s ";
  std::string format;
  while (format.size() + word.size() <= kFormatSize) format += word;
  return format;
}

std::string LineFeedType() { return std::string(kLongFieldSize, '\n'); }

std::vector<NamedCall> LineFeedTypeItem() {
  return {{"ItemClear", ""}, {"ItemType", LineFeedType()}};
}

}  // namespace bench
