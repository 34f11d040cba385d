#include "judge/item_model.h"

#include "judge/host_syntax.h"

namespace judge {
namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::string WithoutTrailingWhiteSpace(std::string text) {
  while (!text.empty() && IsHostWhiteSpace(text.back())) text.pop_back();
  return text;
}

std::string WordList(std::string_view args, const ModelTable& table) {
  std::string stored;
  std::size_t at = 0;
  while (at < args.size()) {
    if (args[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(args.find(' ', at), args.size());
    const std::string_view word = args.substr(at, end - at);
    at = end;
    if (word == "NoBits") continue;
    const std::string* abbr = FindInModel(table, word);
    stored += abbr != nullptr ? *abbr : std::string(word);
    stored += ' ';
  }
  return WithoutTrailingWhiteSpace(stored);
}

// Splits `args` at the first `separator` into `before` and `after`; with
// none, `before` is the whole text, and `after` too when `whole_in_both`,
// else empty.
void Split(std::string_view args, char separator, std::string& before, std::string& after,
           bool whole_in_both) {
  const std::size_t at = args.find(separator);
  if (at == std::string_view::npos) {
    before = args;
    after = whole_in_both ? std::string(args) : std::string();
    return;
  }
  before = args.substr(0, at);
  after = args.substr(at + 1);
}

struct PlainSetter {
  std::string_view name;
  char letter;
};

constexpr PlainSetter kPlainSetters[] = {
    {"ItemCondition", 'c'}, {"ItemAcap", 'A'},       {"ItemType", 't'},
    {"ItemName", 'n'},      {"ItemLevel", 'l'},      {"ItemWeight", 'w'},
    {"ItemValue", 'v'},     {"ItemSpellLevel", 'S'}, {"ItemSpellName", 's'},
};

}  // namespace

const std::string* FindInModel(const ModelTable& table, std::string_view key) {
  for (const auto& [entry_key, abbr] : table) {
    if (entry_key == key) return &abbr;
  }
  return nullptr;
}

bool StoreSetter(ModelFields& fields, std::string_view export_name, std::string_view args,
                 const ModelTables& tables) {
  for (const PlainSetter& setter : kPlainSetters) {
    if (export_name == setter.name) {
      fields[setter.letter] = args;
      return true;
    }
  }
  if (export_name == "ItemClear") {
    fields = ModelFields();
  } else if (export_name == "ItemLocations") {
    fields['L'] = Lowered(WithoutTrailingWhiteSpace(std::string(args)));
  } else if (export_name == "ItemDice") {
    Split(args, 'd', fields['d'], fields['D'], false);
  } else if (export_name == "ItemCharges") {
    Split(args, ',', fields['h'], fields['H'], true);
  } else if (export_name == "ItemAffect") {
    const std::size_t comma = args.find(',');
    if (comma == std::string_view::npos) return true;
    const std::string_view name = args.substr(0, comma);
    const std::string* abbr = FindInModel(tables.affects, name);
    const bool first = fields['f'].empty();
    fields[first ? 'f' : 'F'] = abbr != nullptr ? *abbr : Lowered(name);
    fields[first ? 'm' : 'M'] = args.substr(comma + 1);
  } else if (export_name == "ItemAttributes") {
    fields['a'] = WordList(args, tables.attributes);
  } else if (export_name == "ItemEffects") {
    fields['e'] = WordList(args, tables.effects);
  } else {
    return false;
  }
  return true;
}

}  // namespace judge
