#include "bench/item_stream.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace bench {
namespace {

// The same numbers from the same seed on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}

  // A number from 0 to below - 1.
  std::size_t Below(std::size_t below) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % below;
  }
  bool Half() { return Below(2) == 0; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[Below(N)];
  }

 private:
  std::uint32_t state_;
};

// The default tables' keys and abbreviations that the stream's words hit,
// and words that no default table holds.
struct KeyAndAbbr {
  const char* key;
  const char* abbr;
};
constexpr KeyAndAbbr kAffectKeys[] = {{"SAVING_SPELL", "ss"}, {"ARMOR", "arm"},
                                      {"HIT_POINTS", "hp"},   {"DAMROLL", "dam"},
                                      {"HITROLL", "hit"},     {"SAVING_BREATH", "sb"}};
constexpr const char* kOtherAffects[] = {"STRENGTH", "DEXTERITY",    "MANA",
                                         "MOVE",     "AGE",          "WISDOM",
                                         "MAX_MANA", "CONSTITUTION", "SAVING_PARALYSIS"};
constexpr KeyAndAbbr kAttributeKeys[] = {{"ANTI_WARRIOR", "!W"},
                                         {"ANTI_THIEF", "!T"},
                                         {"ANTI_CLERIC", "!C"},
                                         {"ANTI_MAGE", "!M"},
                                         {"TWO_HANDED", "2H"}};
constexpr const char* kOtherAttributes[] = {"MAGIC", "GLOW",   "HUM",       "NODROP",
                                            "BLESS", "NoBits", "ANTI_DRUID"};
constexpr KeyAndAbbr kEffectKeys[] = {
    {"ANTI-GOOD", "AG"},  {"ANTI-EVIL", "AE"},  {"ANTI-NEUTRAL", "AN"}, {"SMITE-GOOD", "SG"},
    {"SMITE-EVIL", "SE"}, {"INVISIBLE", "INV"}, {"NO_RENT", "!RENT"}};
constexpr const char* kOtherEffects[] = {"SANCTUARY", "DETECT_INVIS", "HASTE",
                                         "FLY",       "NoBits",       "BLIND"};

constexpr const char* kNameWords[] = {
    "a",      "an",     "the",    "runed",   "longsword", "dagger",   "of",      "shadows",
    "ring",   "cloak",  "elven",  "mithril", "bracer",    "small",    "black",   "staff",
    "wand",   "scroll", "potion", "healing", "crimson",   "amulet",   "ancient", "iron",
    "shield", "boots",  "speed",  "Grok's",  "(glowing)", "[humming]"};
// Words with bytes that the host-safe form escapes, as game text has them.
constexpr const char* kSpecialNameWords[] = {"{cursed}", "blade;",  "@home", "back\\slash",
                                             "50%",      "{sealed", "x;y",   "/quit"};
constexpr const char* kLocations[] = {"take wield", "take hold",   "take body", "TAKE FINGER",
                                      "take neck",  "take wrist ", "take",      "Take Feet"};
constexpr const char* kConditions[] = {"excellent", "good", "fair", "worn", "poor", "broken"};
constexpr const char* kTypes[] = {"WEAPON", "ARMOR",  "WAND", "STAFF",
                                  "SCROLL", "POTION", "WORN", "TREASURE"};
constexpr const char* kSpells[] = {"fireball", "cure light", "magic missile", "sanctuary",
                                   "word of recall"};
constexpr const char* kModifiers[] = {"1", "2", "3", "-1", "-2", "+4", "10", "-15"};

// The guide's ItemCustom formats, the command in each.
constexpr const char* kCustomFormats[] = {
    "say %n: %l %L %a ",
    "say %n Lv(%l) Wt(%w) Spells(%s) %c",
    "say %n %d/%D %f(%m) %F(%M) ",
    "say %n:%s ",
    "say %n: 100% sure, 100%% sure ",
    "say %n: Lv(%l) %s at level %S",
    "say %n: Lv(%l) %s(%S) %h/%H charges",
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Number(std::size_t from, std::size_t to, Random& random) {
  return std::to_string(from + random.Below(to - from + 1));
}

// The least and the most bytes of a name in `mix`.
std::pair<std::size_t, std::size_t> NameBytes(StreamMix mix) {
  switch (mix) {
    case StreamMix::kShortNames:
      return {3, 16};
    case StreamMix::kLongNames:
      return {200, 2000};
    default:
      return {5, 80};
  }
}

// A name of whole words, as long as `mix` has them.
std::string Name(StreamMix mix, Random& random) {
  const auto [least, most] = NameBytes(mix);
  const std::size_t target = least + random.Below(most - least + 1);
  std::string name;
  for (;;) {
    const bool special = random.Below(8) == 0;
    const std::string word = special ? random.Pick(kSpecialNameWords) : random.Pick(kNameWords);
    const std::string longer = name.empty() ? word : name + " " + word;
    if (longer.size() > most) break;
    name = longer;
    if (name.size() >= target) break;
  }
  while (name.size() < least) name += "!";
  return name;
}

// Whether the next word of an affect or a word list is a table key: half of
// them, or none or all in the mixes that say so. The draw is made in every
// mix, so that the other draws, and the project's stream, stay as they were.
bool TableHit(StreamMix mix, Random& random) {
  const bool half = random.Half();
  if (mix == StreamMix::kNoTableHits) return false;
  if (mix == StreamMix::kEveryWordAHit) return true;
  return half;
}

// A word list and what the setter stores for it: half the words table
// keys, which it abbreviates; "NoBits", the game's word for no flags, it
// leaves out.
std::pair<std::string, std::string> WordList(const KeyAndAbbr* keys, std::size_t key_count,
                                             const char* const* others, std::size_t other_count,
                                             StreamMix mix, Random& random) {
  std::string args, stored;
  const std::size_t words = random.Below(15);
  for (std::size_t i = 0; i < words; ++i) {
    std::string_view word, kept;
    if (TableHit(mix, random)) {
      const KeyAndAbbr& key = keys[random.Below(key_count)];
      word = key.key;
      kept = key.abbr;
    } else {
      word = others[random.Below(other_count)];
      kept = word == "NoBits" ? "" : word;
    }
    args += (args.empty() ? "" : " ") + std::string(word);
    if (!kept.empty()) stored += (stored.empty() ? "" : " ") + std::string(kept);
  }
  return {args, stored};
}

StreamItem Item(StreamMix mix, Random& random) {
  StreamItem item;
  judge::ModelFields f;
  std::vector<NamedCall>& calls = item.setters;
  calls.push_back({"ItemClear", ""});
  const auto set = [&calls, &f](const char* setter, char letter, const std::string& text) {
    calls.push_back({setter, text});
    f[letter] = text;
  };
  set("ItemName", 'n', Name(mix, random));
  if (random.Below(4) != 0) set("ItemLevel", 'l', Number(1, 50, random));
  if (random.Below(4) != 0) {
    const std::string locations = random.Pick(kLocations);
    calls.push_back({"ItemLocations", locations});
    std::string stored = Lower(locations);
    while (!stored.empty() && IsWhite(stored.back())) stored.pop_back();
    f['L'] = stored;
  }
  if (random.Half()) set("ItemAcap", 'A', Number(1, 10, random));
  if (random.Half()) {
    const std::string count = Number(1, 6, random);
    const std::string sides = Number(2, 12, random);
    calls.push_back({"ItemDice", count + "d" + sides});
    f['d'] = count;
    f['D'] = sides;
  }
  const std::size_t affects = random.Below(11);
  for (std::size_t i = 0; i < affects; ++i) {
    std::string name, stored;
    if (TableHit(mix, random)) {
      const KeyAndAbbr& key = random.Pick(kAffectKeys);
      name = key.key;
      stored = key.abbr;
    } else {
      name = random.Pick(kOtherAffects);
      stored = Lower(name);
    }
    const std::string modifier = random.Pick(kModifiers);
    calls.push_back({"ItemAffect", name + "," + modifier});
    const bool first = f['f'].empty();
    f[first ? 'f' : 'F'] = stored;
    f[first ? 'm' : 'M'] = modifier;
  }
  for (const auto& [setter, letter] :
       {std::pair{"ItemAttributes", 'a'}, std::pair{"ItemEffects", 'e'}}) {
    const bool attributes = letter == 'a';
    auto [args, stored] = attributes
                              ? WordList(kAttributeKeys, std::size(kAttributeKeys),
                                         kOtherAttributes, std::size(kOtherAttributes), mix, random)
                              : WordList(kEffectKeys, std::size(kEffectKeys), kOtherEffects,
                                         std::size(kOtherEffects), mix, random);
    if (args.empty()) continue;
    calls.push_back({setter, args});
    f[letter] = stored;
  }
  if (random.Below(3) != 0) set("ItemCondition", 'c', random.Pick(kConditions));
  set("ItemType", 't', random.Pick(kTypes));
  set("ItemValue", 'v', Number(0, 5000, random));
  set("ItemWeight", 'w', Number(1, 40, random));
  if (random.Below(3) == 0) {
    set("ItemSpellName", 's', random.Pick(kSpells));
    set("ItemSpellLevel", 'S', Number(1, 30, random));
    if (random.Half()) {
      const std::string current = Number(0, 10, random);
      const std::string most = Number(10, 20, random);
      calls.push_back({"ItemCharges", current + "," + most});
      f['h'] = current;
      f['H'] = most;
    }
  }

  item.brief_call = {"ItemBrief", "say "};
  item.custom_call = {"ItemCustom", random.Pick(kCustomFormats)};
  item.brief_line = judge::BriefLine(f, "say ");
  item.custom_line = judge::CustomLine(f, item.custom_call.args);
  item.brief = judge::Printed(item.brief_line);
  item.custom = judge::Printed(item.custom_line);
  return item;
}

}  // namespace

std::vector<StreamItem> ItemStream(StreamMix mix, std::uint32_t seed, std::size_t count) {
  Random random(seed);
  std::vector<StreamItem> items;
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) items.push_back(Item(mix, random));
  return items;
}

std::string StreamFigureName(const char* figure, const StreamKind& kind, bool custom) {
  const std::string label = *kind.label == '\0' ? "" : std::string(kind.label) + "/";
  return std::string(figure) + "/" + label + "custom:" + (custom ? "1" : "0");
}

int PrintLineBySnprintf(const char* format, const char* const* texts, char* reply,
                        std::size_t capacity) {
  return PrintLine(
      [](char* buffer, std::size_t size, const char* line_format, auto... line_texts) {
        return std::snprintf(buffer, size, line_format, line_texts...);
      },
      format, texts, reply, capacity);
}

FlatStream::FlatStream(const std::vector<StreamItem>& items, bool custom, const Resolve& resolve) {
  // Offsets first: the buffers hold still once filled.
  struct Pending {
    host_abi::ExportFunction* function;
    std::size_t args;
    const std::string* reply;  // nullptr for a setter
    const std::string* export_name;
  };
  std::vector<Pending> pending;
  const auto add_call = [&](const NamedCall& call, const std::string* reply) {
    pending.push_back({resolve(call.export_name), args_.size(), reply, &call.export_name});
    args_.insert(args_.end(), call.args.begin(), call.args.end());
    args_.push_back('\0');
  };
  std::vector<std::pair<std::size_t, std::size_t>> line_offsets;  // format, first text
  std::vector<std::size_t> text_offsets;
  const auto add_line = [&](const PrintedLine& line, const std::string* printed) {
    line_offsets.push_back({line_bytes_.size(), text_offsets.size()});
    line_texts_.push_back(printed);
    line_bytes_.insert(line_bytes_.end(), line.format.begin(), line.format.end());
    line_bytes_.push_back('\0');
    for (const std::string& text : line.texts) {
      text_offsets.push_back(line_bytes_.size());
      line_bytes_.insert(line_bytes_.end(), text.begin(), text.end());
      line_bytes_.push_back('\0');
    }
  };
  for (const StreamItem& item : items) {
    for (const NamedCall& call : item.setters) add_call(call, nullptr);
    add_call(item.brief_call, &item.brief);
    add_line(item.brief_line, &item.brief);
    if (custom) {
      add_call(item.custom_call, &item.custom);
      add_line(item.custom_line, &item.custom);
    }
  }
  for (const Pending& call : pending) {
    calls_.push_back({call.function, args_.data() + call.args});
    call_replies_.push_back(call.reply);
  }
  line_bytes_.push_back('\0');
  const char* const empty = &line_bytes_.back();
  for (const std::size_t offset : text_offsets) texts_.push_back(line_bytes_.data() + offset);
  // Each line passes kMostLineTexts texts, its own and then the next
  // line's, which no %s of its format stands for; the last line's are "".
  texts_.insert(texts_.end(), kMostLineTexts, empty);
  for (const auto& [format, first_text] : line_offsets) {
    lines_.push_back({line_bytes_.data() + format, texts_.data() + first_text});
  }
  // An args text is at most one byte less than the reply's capacity.
  constexpr std::size_t kFieldBufferBytes = 8192;
  std::size_t next_line = 0;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].reply != nullptr) {
      floor_.push_back({nullptr, nullptr, &lines_[next_line++]});
      continue;
    }
    std::vector<char>& field = field_buffers_[*pending[i].export_name];
    field.resize(kFieldBufferBytes);
    floor_.push_back({calls_[i].args, field.data(), nullptr});
  }
}

void RunFloor(const FlatStream& stream, char* reply, std::size_t capacity) {
  for (const FlatStream::FloorStep& step : stream.floor()) {
    if (step.line == nullptr) {
      std::memcpy(step.field, step.args, std::strlen(step.args) + 1);
    } else {
      PrintLineBySnprintf(step.line->format, step.line->texts, reply, capacity);
    }
  }
}

std::string FlatStream::Check(char* reply, std::size_t capacity) const {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    reply[0] = '\0';
    calls_[i].function(calls_[i].args, reply);
    if (call_replies_[i] != nullptr && *call_replies_[i] != reply) {
      return "call " + std::to_string(i) + " replies {" + reply + "}, the model {" +
             *call_replies_[i] + "}";
    }
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    PrintLineBySnprintf(lines_[i].format, lines_[i].texts, reply, capacity);
    if (*line_texts_[i] != reply) {
      return "line " + std::to_string(i) + " prints {" + reply + "}, the model {" +
             *line_texts_[i] + "}";
    }
  }
  return "";
}

}  // namespace bench
