#include "item_id/text_rules.h"

#include <cstdint>
#include <cstring>

namespace item_id {

namespace {

// Lowers the sizeof(Word) bytes at `bytes` at once: a byte below 0x80 whose
// low seven bits lie in A-Z gets the bit 0x20. The sums stay within each
// byte, so no byte's test reaches its neighbour.
template <typename Word>
void LowerWord(char* bytes) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
  constexpr Word kHigh = kOnes * 0x80;
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  const Word low_seven = word & ~kHigh;
  const Word from_a = low_seven + kOnes * (0x80 - 'A');
  const Word past_z = low_seven + kOnes * (0x80 - 'Z' - 1);
  const Word upper = from_a & ~past_z & ~word & kHigh;
  word |= upper >> 2;
  std::memcpy(bytes, &word, sizeof word);
}

// Lowers `size` bytes a word at a time; the last word may overlap the one
// before it, which lowering again leaves as it is. Up to two words, as most
// texts are, with no loop. REQUIRES: size >= sizeof(Word).
template <typename Word>
void LowerWords(char* bytes, std::size_t size) {
  if (size > 2 * sizeof(Word)) {
    for (std::size_t at = 0; at + sizeof(Word) < size; at += sizeof(Word)) {
      LowerWord<Word>(bytes + at);
    }
  } else {
    LowerWord<Word>(bytes);
  }
  LowerWord<Word>(bytes + size - sizeof(Word));
}

}  // namespace

void LowerAscii(InlineText& text) {
  char* const bytes = text.data();
  const std::size_t size = text.size();
  if (size >= sizeof(std::size_t)) {
    LowerWords<std::size_t>(bytes, size);
  } else if (size >= sizeof(std::uint32_t)) {
    LowerWords<std::uint32_t>(bytes, size);
  } else {
    for (std::size_t i = 0; i < size; ++i) {
      if (bytes[i] >= 'A' && bytes[i] <= 'Z') bytes[i] = static_cast<char>(bytes[i] - 'A' + 'a');
    }
  }
}

void TrimTrailingWhiteSpace(InlineText& text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhiteSpace(text.data()[end - 1])) --end;
  text.truncate(end);
}

}  // namespace item_id
