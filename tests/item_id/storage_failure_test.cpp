// Every Brevoid export that takes storage, called with each of its requests
// for storage refused in turn, the nth alone and the nth with every later
// one: a refused call leaves the item, the tables and the brief exactly as
// they were and the reply as the host handed it, and the same call with
// all its storage does what it does without a refusal.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "item_id/id_state.h"
#include "tests/support/failing_storage.h"
#include "tests/support/guarded_reply.h"

HOST_PLUGIN_EXPORT(ItemName);
HOST_PLUGIN_EXPORT(ItemLocations);
HOST_PLUGIN_EXPORT(ItemDice);
HOST_PLUGIN_EXPORT(ItemCharges);
HOST_PLUGIN_EXPORT(ItemAffect);
HOST_PLUGIN_EXPORT(ItemAttributes);
HOST_PLUGIN_EXPORT(ItemEffects);
HOST_PLUGIN_EXPORT(ItemBrief);
HOST_PLUGIN_EXPORT(Abbr);
HOST_PLUGIN_EXPORT(Effects);
HOST_PLUGIN_EXPORT(Attributes);

namespace item_id {
namespace {

using host_abi::ExportFunction;
using test_support::GuardedReply;
using test_support::StorageRefusal;

struct Call {
  ExportFunction* function;
  std::string args;
};

// The library's state made anew, as at load.
void ResetLoadedState() {
  IdState& state = LoadedState();
  state.~IdState();
  new (&state) IdState;
}

// Everything the plug-in holds that a player could ever see, as one text.
std::string Snapshot() {
  IdState& state = LoadedState();
  std::string snapshot;
  for (const InlineText& field : state.fields) snapshot.append(field.view()).append("|");
  snapshot.append("brief=").append(state.brief.view());
  for (AbbrTable* table :
       {&state.affectTable, &state.attributeTable, &state.effectTable, &state.abbrTypeTable}) {
    snapshot.append("\ntable");
    for (const AbbrEntry* e = table->First(); e != nullptr; e = table->Next()) {
      snapshot.append("\n").append(e->key.view()).append("=").append(e->abbr.view());
    }
  }
  return snapshot;
}

std::string MakeCall(const Call& call, GuardedReply& reply) {
  std::string args = call.args;
  call.function(args.data(), reply.Fresh());
  return std::string(reply.Text());
}

struct StorageCase {
  const char* what;
  std::vector<Call> setup;  // made with all the storage they need
  Call call;
};

std::string Long(char c, std::size_t size) { return std::string(size, c); }

// `count` short words, every third one a default attribute.
std::string ManyWords(std::size_t count) {
  std::string words;
  for (std::size_t i = 0; i < count; ++i) words += i % 3 == 0 ? "ANTI_MAGE " : "w ";
  return words;
}

// Table entries up to the table's own room, so the next one needs more.
std::vector<Call> FillEffects() {
  std::vector<Call> calls;
  for (int i = 0; i < 13; ++i) calls.push_back({&Effects, "FILL" + std::to_string(i) + ",f"});
  return calls;
}

TEST(StorageFailureTest, ARefusedCallChangesNothingAndRepliesNothing) {
  const std::string name = Long('n', 5000);
  const StorageCase cases[] = {
      {"a long name", {}, {&ItemName, name}},
      {"a longer name over a long one", {{&ItemName, name}}, {&ItemName, name + name}},
      {"long locations", {{&ItemLocations, "take"}}, {&ItemLocations, Long('L', 300) + "  "}},
      {"long dice, count and sides",
       {{&ItemDice, "3d6"}},
       {&ItemDice, Long('3', 50) + "d" + Long('6', 60)}},
      {"long charges",
       {{&ItemCharges, "1,3"}},
       {&ItemCharges, Long('1', 50) + "," + Long('3', 70)}},
      {"long charges without a comma", {}, {&ItemCharges, Long('5', 90)}},
      {"an unknown long affect",
       {},
       {&ItemAffect, "SAVING_" + Long('P', 60) + "," + Long('-', 50)}},
      {"a second long affect", {{&ItemAffect, "HITROLL,2"}}, {&ItemAffect, Long('A', 70) + ",+9"}},
      {"a long attribute list",
       {{&ItemAttributes, "ANTI_THIEF"}},
       {&ItemAttributes, "ANTI_THIEF " + Long('w', 30) + " TWO_HANDED " + Long('v', 40)}},
      {"a long effect list", {}, {&ItemEffects, Long('e', 45) + " INVISIBLE NoBits"}},
      {"an attribute list of many short words",
       {{&ItemAttributes, "ANTI_THIEF"}},
       {&ItemAttributes, ManyWords(30)}},
      {"an effect list of hundreds of bytes",
       {{&ItemEffects, "INVISIBLE"}},
       {&ItemEffects, Long('e', 150) + " INVISIBLE " + Long('f', 150) + " "}},
      {"a long brief",
       {{&ItemName, Long('b', 200)}, {&ItemAttributes, "x;y"}},
       {&ItemBrief, "say "}},
      {"a new effect", {}, {&Effects, "GLOW,GL"}},
      {"a new effect past the table's own room", FillEffects(), {&Effects, "GLOW,GL"}},
      {"a longer abbreviation of an effect",
       {{&Effects, "GLOW,GL"}},
       {&Effects, "GLOW," + Long('g', 30)}},
      {"a default effect's new abbreviation", {}, {&Effects, "INVISIBLE,inv"}},
      {"a new attribute with empty texts", {}, {&Attributes, ","}},
      {"a label changed", {}, {&Abbr, "Level,Lv"}},
  };
  for (const StorageCase& c : cases) {
    GuardedReply reply;
    // The call with all its storage: what every refused call is held to.
    ResetLoadedState();
    for (const Call& step : c.setup) MakeCall(step, reply);
    const std::string before = Snapshot();
    const std::size_t requests_before = test_support::StorageRequests();
    const std::string full_reply = MakeCall(c.call, reply);
    const std::string after = Snapshot();
    ASSERT_GT(test_support::StorageRequests(), requests_before) << c.what << ": takes no storage";
    ASSERT_NE(after, before) << c.what;

    for (const bool and_later : {false, true}) {
      for (std::size_t nth = 1;; ++nth) {
        ASSERT_LT(nth, 100u) << c.what;
        ResetLoadedState();
        for (const Call& step : c.setup) MakeCall(step, reply);
        ASSERT_EQ(Snapshot(), before) << c.what;
        bool refused = false;
        std::string args = c.call.args;
        {
          StorageRefusal refusal(nth, and_later);
          c.call.function(args.data(), reply.Fresh());
          refused = refusal.refused();
        }
        const std::string described = std::string(c.what) + ", request " + std::to_string(nth) +
                                      (and_later ? " and later" : " alone") + " refused";
        if (!refused) {
          EXPECT_EQ(reply.Text(), full_reply) << described;
          EXPECT_EQ(Snapshot(), after) << described;
          break;
        }
        EXPECT_TRUE(reply.Untouched()) << described << ": " << reply.Text();
        EXPECT_EQ(Snapshot(), before) << described;
      }
    }
  }
  ResetLoadedState();
}

}  // namespace
}  // namespace item_id
