#include "bench/plain_plugin.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace bench::plain {
namespace {

constexpr std::size_t kFieldBytes = host_abi::kReplyCapacity;
constexpr std::size_t kOutputLimit = 5000;
constexpr const char kLetters[] = "aAcdefFlLntvwmMDsShH";

char fields[sizeof kLetters - 1][kFieldBytes];

char* Field(char letter) { return fields[std::strchr(kLetters, letter) - kLetters]; }

struct Entry {
  const char* key;
  const char* abbr;
};
const Entry kAffects[] = {{"SAVING_SPELL", "ss"}, {"ARMOR", "arm"},   {"HIT_POINTS", "hp"},
                          {"DAMROLL", "dam"},     {"HITROLL", "hit"}, {"SAVING_BREATH", "sb"}};
const Entry kAttributes[] = {{"ANTI_WARRIOR", "!W"},
                             {"ANTI_THIEF", "!T"},
                             {"ANTI_CLERIC", "!C"},
                             {"ANTI_MAGE", "!M"},
                             {"TWO_HANDED", "2H"}};
const Entry kEffects[] = {{"ANTI-GOOD", "AG"},  {"ANTI-EVIL", "AE"},  {"ANTI-NEUTRAL", "AN"},
                          {"SMITE-GOOD", "SG"}, {"SMITE-EVIL", "SE"}, {"INVISIBLE", "INV"},
                          {"NO_RENT", "!RENT"}};

template <std::size_t N>
const char* Find(const Entry (&table)[N], const char* key) {
  for (const Entry& entry : table) {
    if (std::strcmp(entry.key, key) == 0) return entry.abbr;
  }
  return nullptr;
}

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsSpecial(char c) { return c != '\0' && std::strchr("{};@\\", c) != nullptr; }

void TrimTrailingWhite(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && IsWhite(text[length - 1])) text[--length] = '\0';
}

void Lower(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

// The host-safe form of `text` into `form`.
void Form(const char* text, char* form) {
  std::size_t first = 0;
  while (text[first] != '\0' && IsWhite(text[first])) ++first;
  std::size_t length = 0;
  for (std::size_t i = 0; text[i] != '\0'; ++i) {
    if (IsSpecial(text[i]) || (i == first && text[i] == '/')) form[length++] = '\\';
    form[length++] = text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  form[length] = '\0';
}

// Appends the form of `text` to the `*length` bytes of `reply`, behind one
// more backslash where they end in an odd run of them and the form begins
// with an escape.
void AppendForm(char* reply, std::size_t* length, const char* text) {
  char form[2 * kFieldBytes];
  Form(text, form);
  std::size_t run = 0;
  while (run < *length && reply[*length - 1 - run] == '\\') ++run;
  if (run % 2 == 1 && form[0] == '\\' && *length + 1 < host_abi::kReplyCapacity) {
    reply[(*length)++] = '\\';
  }
  for (const char* at = form; *at != '\0' && *length + 1 < host_abi::kReplyCapacity; ++at) {
    reply[(*length)++] = *at;
  }
  reply[*length] = '\0';
}

template <std::size_t N>
void WordList(char* list, const Entry (&table)[N], const char* args) {
  char word[kFieldBytes];
  std::size_t length = 0;
  list[0] = '\0';
  for (const char* at = args; *at != '\0';) {
    if (*at == ' ') {
      ++at;
      continue;
    }
    std::size_t size = 0;
    while (at[size] != '\0' && at[size] != ' ') ++size;
    std::memcpy(word, at, size);
    word[size] = '\0';
    at += size;
    if (std::strcmp(word, "NoBits") == 0) continue;
    const char* abbr = Find(table, word);
    const char* kept = abbr != nullptr ? abbr : word;
    const std::size_t kept_size = std::strlen(kept);
    std::memcpy(list + length, kept, kept_size);
    length += kept_size;
    list[length++] = ' ';
    list[length] = '\0';
  }
  TrimTrailingWhite(list);
}

// Stores `args` split at its first `separator`; with none, the whole text
// in the first field, and in the second too when `whole_in_both`.
void Split(const char* args, char separator, char* before, char* after, bool whole_in_both) {
  const char* at = std::strchr(args, separator);
  if (at == nullptr) {
    std::strcpy(before, args);
    std::strcpy(after, whole_in_both ? args : "");
    return;
  }
  std::memcpy(before, args, static_cast<std::size_t>(at - args));
  before[at - args] = '\0';
  std::strcpy(after, at + 1);
}

void ItemClear(char*, char*) {
  for (char* field : fields) field[0] = '\0';
}
void ItemName(char* args, char*) { std::strcpy(Field('n'), args); }
void ItemLevel(char* args, char*) { std::strcpy(Field('l'), args); }
void ItemType(char* args, char*) { std::strcpy(Field('t'), args); }
void ItemWeight(char* args, char*) { std::strcpy(Field('w'), args); }
void ItemValue(char* args, char*) { std::strcpy(Field('v'), args); }
void ItemCondition(char* args, char*) { std::strcpy(Field('c'), args); }
void ItemAcap(char* args, char*) { std::strcpy(Field('A'), args); }
void ItemSpellName(char* args, char*) { std::strcpy(Field('s'), args); }
void ItemSpellLevel(char* args, char*) { std::strcpy(Field('S'), args); }

void ItemLocations(char* args, char*) {
  std::strcpy(Field('L'), args);
  TrimTrailingWhite(Field('L'));
  Lower(Field('L'));
}

void ItemDice(char* args, char*) { Split(args, 'd', Field('d'), Field('D'), false); }
void ItemCharges(char* args, char*) { Split(args, ',', Field('h'), Field('H'), true); }

void ItemAffect(char* args, char*) {
  const char* comma = std::strchr(args, ',');
  if (comma == nullptr) return;
  char name[kFieldBytes];
  std::memcpy(name, args, static_cast<std::size_t>(comma - args));
  name[comma - args] = '\0';
  const bool first = Field('f')[0] == '\0';
  char* stored = Field(first ? 'f' : 'F');
  const char* abbr = Find(kAffects, name);
  std::strcpy(stored, abbr != nullptr ? abbr : name);
  if (abbr == nullptr) Lower(stored);
  std::strcpy(Field(first ? 'm' : 'M'), comma + 1);
}

void ItemAttributes(char* args, char*) { WordList(Field('a'), kAttributes, args); }
void ItemEffects(char* args, char*) { WordList(Field('e'), kEffects, args); }

// Appends one piece of the brief by snprintf of `format` with the forms of
// `first` and `second`.
void Piece(char* reply, std::size_t* length, const char* format, const char* first = "",
           const char* second = "") {
  char first_form[2 * kFieldBytes], second_form[2 * kFieldBytes];
  Form(first, first_form);
  Form(second, second_form);
  const int written = std::snprintf(reply + *length, host_abi::kReplyCapacity - *length, format,
                                    first_form, second_form);
  *length = std::min(*length + static_cast<std::size_t>(written), host_abi::kReplyCapacity - 1);
}

void ItemBrief(char* args, char* reply) {
  std::size_t length =
      static_cast<std::size_t>(std::snprintf(reply, host_abi::kReplyCapacity, "%s", args));
  AppendForm(reply, &length, Field('n'));
  Piece(reply, &length, ":");
  if (Field('l')[0] != '\0') Piece(reply, &length, " Lev(%s)", Field('l'));
  Piece(reply, &length, " Loc(%s)", Field('L'));
  if (Field('A')[0] != '\0') Piece(reply, &length, " Ac(%s)", Field('A'));
  if (Field('d')[0] != '\0') Piece(reply, &length, " %sd%s", Field('d'), Field('D'));
  if (Field('f')[0] != '\0') Piece(reply, &length, " %s(%s)", Field('f'), Field('m'));
  if (Field('F')[0] != '\0') Piece(reply, &length, " %s(%s)", Field('F'), Field('M'));
  if (Field('a')[0] != '\0') Piece(reply, &length, " %s", Field('a'));
  if (Field('e')[0] != '\0') Piece(reply, &length, " %s", Field('e'));
  if (Field('c')[0] != '\0') Piece(reply, &length, " Cond(%s)", Field('c'));
}

void ItemCustom(char* format, char* reply) {
  std::size_t length = 0;
  reply[0] = '\0';
  const auto append = [reply, &length](char c) {
    if (length + 1 < host_abi::kReplyCapacity) reply[length++] = c;
    reply[length] = '\0';
  };
  for (std::size_t pos = 0; format[pos] != '\0' && length < kOutputLimit;) {
    if (format[pos] != '%' || format[pos + 1] == '\0') {
      append(format[pos++]);
      continue;
    }
    const char* letter = std::strchr(kLetters, format[pos + 1]);
    if (letter == nullptr) {
      append(format[pos]);
      append(format[pos + 1]);
      pos += 2;
      continue;
    }
    const char* field = fields[letter - kLetters];
    if (field[0] != '\0') {
      AppendForm(reply, &length, field);
      pos += 2;
      continue;
    }
    // The word taken back, to right after the last space past the first
    // byte, and the format's word skipped with the space that ends it.
    std::size_t cut = 0;
    for (std::size_t i = length; i-- > 1;) {
      if (reply[i] == ' ') {
        cut = i + 1;
        break;
      }
    }
    length = cut;
    reply[length] = '\0';
    ++pos;
    while (format[pos] != '\0' && format[pos] != ' ') ++pos;
    if (format[pos] == ' ') ++pos;
  }
  while (length > 1 && reply[length - 1] == ' ') --length;
  reply[length] = '\0';
}

struct NamedExport {
  const char* name;
  host_abi::ExportFunction* function;
};

const NamedExport kExports[] = {
    {"ItemClear", ItemClear},           {"ItemName", ItemName},
    {"ItemLevel", ItemLevel},           {"ItemType", ItemType},
    {"ItemWeight", ItemWeight},         {"ItemValue", ItemValue},
    {"ItemCondition", ItemCondition},   {"ItemAcap", ItemAcap},
    {"ItemSpellName", ItemSpellName},   {"ItemSpellLevel", ItemSpellLevel},
    {"ItemLocations", ItemLocations},   {"ItemDice", ItemDice},
    {"ItemCharges", ItemCharges},       {"ItemAffect", ItemAffect},
    {"ItemAttributes", ItemAttributes}, {"ItemEffects", ItemEffects},
    {"ItemBrief", ItemBrief},           {"ItemCustom", ItemCustom},
};

}  // namespace

host_abi::ExportFunction* Export(const std::string& export_name) {
  for (const NamedExport& named : kExports) {
    if (export_name == named.name) return named.function;
  }
  return nullptr;
}

}  // namespace bench::plain
