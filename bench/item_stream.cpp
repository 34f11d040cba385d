#include "bench/item_stream.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "item_id/default_tables.h"
#include "judge/item_model.h"

namespace bench {
namespace {

// The same numbers from the same seed on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}

  // A number from 0 to below - 1.
  std::size_t Below(std::size_t below) {
    // One xorshift step: from state 1 these three lines give 8193, 8193 and 270369, so Below(4)
    // returns 1. The state must not be 0, which shifts and xors leave at 0, and `below` must be at
    // least 1 for the remainder.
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

// Words that no default table holds; the words that hit one are the
// plug-in's own default keys (item_id/default_tables.h).
constexpr const char* kOtherAffects[] = {"STRENGTH", "DEXTERITY",    "MANA",
                                         "MOVE",     "AGE",          "WISDOM",
                                         "MAX_MANA", "CONSTITUTION", "SAVING_PARALYSIS"};
constexpr const char* kOtherAttributes[] = {"MAGIC", "GLOW",   "HUM",       "NODROP",
                                            "BLESS", "NoBits", "ANTI_DRUID"};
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
// The mixed case and the trailing space exercise the setter's clean-up: "TAKE FINGER" is expected
// back as "take finger", and "take wrist " without its last space.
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

// Both ends are included: Number(2, 12, random) adds 0 to 10 to 2. `to` must not be less than
// `from`.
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

// The share of a distinct item's name, in tenths, that is bytes the
// host-safe form escapes; nullopt for the other mixes.
std::optional<std::size_t> EscapedTenths(StreamMix mix) {
  switch (mix) {
    case StreamMix::kDistinctNoneEscaped:
      return 0;
    case StreamMix::kDistinctTenthEscaped:
      return 1;
    case StreamMix::kDistinctThreeTenthsEscaped:
      return 3;
    default:
      return std::nullopt;
  }
}

// A distinct item's name: 10 to 40 bytes of game-like words, each byte but
// the spaces one that gets an escape with the chance `escaped_tenths` / 10.
std::string DistinctName(std::size_t escaped_tenths, Random& random) {
  constexpr std::string_view kEscaped = ";@{}\\";
  const std::size_t target = 10 + random.Below(31);
  std::string name;
  while (name.size() < target)
    name += (name.empty() ? "" : " ") + std::string(random.Pick(kNameWords));
  name.resize(target);
  for (char& c : name) {
    if (c != ' ' && random.Below(10) < escaped_tenths) c = kEscaped[random.Below(kEscaped.size())];
  }
  return name;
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

// The args of a word list: half the words table keys, the others words no
// table holds ("NoBits", the game's word for no flags, among them).
template <std::size_t N, std::size_t M>
std::string WordList(const item_id::DefaultEntry (&keys)[N], const char* const (&others)[M],
                     StreamMix mix, Random& random) {
  std::string args;
  const std::size_t words = EscapedTenths(mix) ? 9 + random.Below(3) : random.Below(15);
  for (std::size_t i = 0; i < words; ++i) {
    const std::string_view word = TableHit(mix, random) ? keys[random.Below(N)].key
                                                        : std::string_view(others[random.Below(M)]);
    args += (args.empty() ? "" : " ") + std::string(word);
  }
  return args;
}

judge::ModelTable ModelTableOf(std::span<const item_id::DefaultEntry> entries) {
  judge::ModelTable table;
  for (const item_id::DefaultEntry& entry : entries) {
    table.emplace_back(std::string(entry.key), std::string(entry.abbr));
  }
  return table;
}

// The item's calls and what they store, by the judge's model of the setters
// over the plug-in's default tables.
StreamItem Item(StreamMix mix, Random& random, const judge::ModelTables& tables) {
  StreamItem item;
  judge::ModelFields f;
  const auto set = [&item, &f, &tables](const char* setter, std::string args) {
    judge::StoreSetter(f, setter, args, tables);
    item.setters.push_back({setter, std::move(args)});
  };
  set("ItemClear", "");
  const std::optional<std::size_t> escaped_tenths = EscapedTenths(mix);
  set("ItemName", escaped_tenths ? DistinctName(*escaped_tenths, random) : Name(mix, random));
  if (random.Below(4) != 0) set("ItemLevel", Number(1, 50, random));
  if (random.Below(4) != 0) set("ItemLocations", random.Pick(kLocations));
  if (random.Half()) set("ItemAcap", Number(1, 10, random));
  if (random.Half()) {
    const std::string count = Number(1, 6, random);
    set("ItemDice", count + "d" + Number(2, 12, random));
  }
  const std::size_t affects = escaped_tenths ? 2 : random.Below(11);
  for (std::size_t i = 0; i < affects; ++i) {
    const std::string name = TableHit(mix, random)
                                 ? std::string(random.Pick(item_id::kDefaultAffects).key)
                                 : std::string(random.Pick(kOtherAffects));
    set("ItemAffect", name + "," + random.Pick(kModifiers));
  }
  if (std::string attributes = WordList(item_id::kDefaultAttributes, kOtherAttributes, mix, random);
      !attributes.empty()) {
    set("ItemAttributes", std::move(attributes));
  }
  if (std::string effects = WordList(item_id::kDefaultEffects, kOtherEffects, mix, random);
      !effects.empty()) {
    set("ItemEffects", std::move(effects));
  }
  if (random.Below(3) != 0) set("ItemCondition", random.Pick(kConditions));
  set("ItemType", random.Pick(kTypes));
  set("ItemValue", Number(0, 5000, random));
  set("ItemWeight", Number(1, 40, random));
  if (random.Below(3) == 0) {
    set("ItemSpellName", random.Pick(kSpells));
    set("ItemSpellLevel", Number(1, 30, random));
    if (random.Half()) {
      const std::string current = Number(0, 10, random);
      set("ItemCharges", current + "," + Number(10, 20, random));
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
  const judge::ModelTables tables{ModelTableOf(item_id::kDefaultAffects),
                                  ModelTableOf(item_id::kDefaultAttributes),
                                  ModelTableOf(item_id::kDefaultEffects)};
  Random random(seed);
  std::vector<StreamItem> items;
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) items.push_back(Item(mix, random, tables));
  return items;
}

std::string StreamFigureName(const char* figure, const StreamKind& kind, bool custom) {
  const std::string label = *kind.label == '\0' ? "" : std::string(kind.label) + "/";
  return std::string(figure) + "/" + label + "custom:" + (custom ? "1" : "0");
}

// The lambda turns the texts into variadic arguments for snprintf, which ignores those its format
// does not use. `texts` must still have kMostLineTexts readable entries, which the constructor
// below provides for.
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

// Returns the first difference, or an empty string when everything matches. The calls must run in
// stream order, because each brief or custom reply depends on the setters before it.
std::string FlatStream::Check(char* reply, std::size_t capacity) const {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    // Emptied before each call, so a call that writes nothing cannot pass with the reply of an
    // earlier one.
    reply[0] = '\0';
    calls_[i].function(calls_[i].args, reply);
    if (call_replies_[i] != nullptr && *call_replies_[i] != reply) {
      return "call " + std::to_string(i) + " replies {" + reply + "}, the model {" +
             *call_replies_[i] + "}";
    }
  }
  // The baseline has to print the same bytes as the exports, or the two would be compared on
  // different work.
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
