// The brief and ItemCustom's reply against the model of their rules
// (tests/support/id_string_model.h), on random items: fields of every kind
// of byte the host-safe form and the formatter steer by, some empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "host_plugin/reply_writer.h"
#include "item_id/brief_builder.h"
#include "item_id/custom_formatter.h"
#include "item_id/id_state.h"
#include "judge/id_string_model.h"
#include "tests/support/guarded_reply.h"

namespace item_id {
namespace {

using judge::ModelFields;

class RandomItems {
 public:
  std::uint32_t Below(std::uint32_t bound) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return (seed_ >> 8) % bound;
  }

  // Every field, in the state and in the model alike: a third empty, the
  // rest up to 60 bytes, each byte plain or one the form or the formatter
  // looks at.
  void Fill(IdState& state, ModelFields& model) {
    static constexpr std::string_view kBytes[] = {"a", "Z", " ",  "\t", "\\", ";",    "{", "}",
                                                  "@", "/", "\r", "\n", "%",  "\xe9", "(", ":"};
    for (std::size_t index = 0; index < kItemFieldCount; ++index) {
      std::string text;
      const std::size_t size = Below(3) == 0 ? 0 : Below(61);
      for (std::size_t i = 0; i < size; ++i) {
        text += Below(4) == 0 ? kBytes[Below(std::size(kBytes))] : std::string_view("n");
      }
      ASSERT_TRUE(state.fields[index].assign(text));
      model[kItemFieldLetters[index]] = text;
    }
  }

 private:
  std::uint32_t seed_ = 20270102;
};

TEST(IdStringModelTest, TheBriefIsTheModels) {
  RandomItems items;
  for (int round = 0; round < 3000; ++round) {
    IdState state;
    ModelFields model;
    items.Fill(state, model);
    ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
    ASSERT_EQ(state.brief.view(), judge::Printed(judge::BriefLine(model, ""))) << "round " << round;
  }
}

TEST(IdStringModelTest, ItemCustomsReplyIsTheModels) {
  static constexpr std::string_view kPieces[] = {"%n",   "%l", "%L", "%c", "%a", "%e", "%d",
                                                 "%D",   "%s", "%%", "% ", "%x", " ",  "  ",
                                                 "say ", "(",  ")",  "%",  "\\", "w"};
  RandomItems items;
  for (int round = 0; round < 3000; ++round) {
    IdState state;
    ModelFields model;
    items.Fill(state, model);
    std::string format;
    for (std::uint32_t pieces = items.Below(30); pieces-- > 0;) {
      format += kPieces[items.Below(std::size(kPieces))];
    }
    test_support::GuardedReply reply;
    host_plugin::ReplyWriter out(reply.Fresh());
    FormatCustom(state, format, out);
    ASSERT_EQ(reply.Text(), judge::Printed(judge::CustomLine(model, format)))
        << "round " << round << ", format '" << format << "'";
  }
}

}  // namespace
}  // namespace item_id
