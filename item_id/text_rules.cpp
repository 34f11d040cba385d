#include "item_id/text_rules.h"

#include <cstdint>
#include <cstring>

#include "host_plugin/text_engine.h"

namespace item_id {

namespace {

// `word` with each byte below 0x80 whose low seven bits lie in A-Z given the
// bit 0x20. The sums stay within each byte, so no byte's test reaches its
// neighbour.
template <typename Word>
Word LoweredWord(Word word) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
  constexpr Word kHigh = kOnes * 0x80;
  const Word low_seven = word & ~kHigh;
  const Word from_a = low_seven + kOnes * (0x80 - 'A');
  const Word past_z = low_seven + kOnes * (0x80 - 'Z' - 1);
  const Word upper = from_a & ~past_z & ~word & kHigh;
  return word | upper >> 2;
}

// Writes the `size` bytes at `from`, lowered, at `to`, a word at a time; the
// last word may overlap the one before it and writes the same bytes again.
// Up to two words, as most texts are, with no loop. REQUIRES: size >=
// sizeof(Word).
template <typename Word>
void LowerWordsInto(char* to, const char* from, std::size_t size) {
  const auto lower_at = [to, from](std::size_t at) {
    Word word;
    std::memcpy(&word, from + at, sizeof word);
    word = LoweredWord(word);
    std::memcpy(to + at, &word, sizeof word);
  };
  if (size > 2 * sizeof(Word)) {
    for (std::size_t at = 0; at + sizeof(Word) < size; at += sizeof(Word)) lower_at(at);
  } else {
    lower_at(0);
  }
  lower_at(size - sizeof(Word));
}

}  // namespace

bool AssignLowerAscii(InlineText& text, std::string_view from) {
  const std::size_t size = from.size();
  if (!text.reserve(size)) return false;
  char* const to = text.data();
  const char* const bytes = from.data();
  if (size >= sizeof(std::size_t)) {
    LowerWordsInto<std::size_t>(to, bytes, size);
  } else if (size >= sizeof(std::uint32_t)) {
    LowerWordsInto<std::uint32_t>(to, bytes, size);
  } else {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = bytes[i];
      to[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  // Cannot fail: the storage holds `size` bytes.
  static_cast<void>(text.resize(size));
  return true;
}

std::string_view WithoutTrailingWhiteSpace(std::string_view text) {
  return std::string_view(text.data(), host_plugin::LengthWithoutTrailingWhiteSpace(text));
}

void TrimTrailingWhiteSpace(InlineText& text) {
  text.truncate(WithoutTrailingWhiteSpace(text).size());
}

}  // namespace item_id
