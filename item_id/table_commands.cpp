/*
 * Lists or edits one abbreviation table of an IdState, as a TableCommand directs. RunTableCommand
 * chooses the path: empty arguments go to AppendListing, which reads the table into the reply, and
 * others go to ApplyEdit, which never sees the reply. The walk keeps its place in the table
 * itself, so no second walk of that table may start during a listing.
 */
#include "item_id/table_commands.h"

#include <algorithm>
#include <cstddef>

#include "host_plugin/colors.h"
#include "host_plugin/text_slices.h"

namespace item_id {
namespace {

using host_plugin::CallOutcome;
using host_plugin::ReplyWriter;

// Changing this means changing kColumnPadding and the rule of equals signs in AppendHeader as
// well.
constexpr std::size_t kNameColumnWidth = 17;
constexpr std::string_view kColumnGap = "   ";
constexpr std::string_view kClosing = "\x1b[0m}";
static_assert(host_plugin::Slice(kClosing, 0, 4) == host_plugin::kColorReset);

constexpr std::string_view kColumnPadding = "                 ";
static_assert(kColumnPadding.size() == kNameColumnWidth);

// The bytes AppendNameColumn writes for `name`.
std::size_t NameColumnSize(std::string_view name) {
  // Must count exactly what AppendNameColumn writes, since the room check relies on it: a name of
  // 4 bytes gives 17 + 3 = 20, one of 20 bytes gives 20 + 3 = 23.
  return std::max(name.size(), kNameColumnWidth) + kColumnGap.size();
}

// Appends `name` left-aligned in the name column, then the gap to the second
// column. A longer name is kept whole and pushes the second column right.
void AppendNameColumn(ReplyWriter& reply, std::string_view name) {
  reply.Append(name);
  // A name of 4 bytes takes the padding from offset 4 on, which is 13 spaces.
  if (name.size() < kNameColumnWidth) reply.Append(host_plugin::Slice(kColumnPadding, name.size()));
  reply.Append(kColumnGap);
}

void AppendHeader(const TableCommand& command, ReplyWriter& reply) {
  reply.Append("/showme {\n\n");
  reply.Append(host_plugin::kColorTitle);
  AppendNameColumn(reply, command.name_title);
  reply.Append("Abbreviate As\n");
  reply.Append(host_plugin::kColorRule);
  reply.Append("=================   =============\n");
}

}  // namespace

// Each row is written piece by piece straight into the reply, once the
// whole of it is known to fit.
void AppendListing(const TableCommand& command, IdState& state, ReplyWriter& reply) {
  AbbrTable& table = state.*command.table;
  AppendHeader(command, reply);
  for (const AbbrEntry* entry = table.First(); entry != nullptr; entry = table.Next()) {
    // The final 1 is the newline.
    const std::size_t row_size = host_plugin::kColorName.size() + NameColumnSize(entry->key) +
                                 host_plugin::kColorSecondColumn.size() + entry->abbr.size() + 1;
    // Stops instead of skipping, so a shorter entry further on cannot appear after a gap.
    if (!reply.Fits(row_size, kClosing.size())) break;
    reply.Append(host_plugin::kColorName);
    AppendNameColumn(reply, entry->key);
    reply.Append(host_plugin::kColorSecondColumn);
    reply.Append(entry->abbr);
    reply.Append('\n');
  }
  reply.Append(kClosing);
}

CallOutcome ApplyEdit(const TableCommand& command, IdState& state, std::string_view args) {
  AbbrTable& table = state.*command.table;
  // "a,b,c" gives the name "a" and the abbreviation "b,c".
  const host_plugin::TextSplit edit = host_plugin::SplitAtFirst(args, ',');
  if (!edit.found) {
    // The whole argument is the key, spaces included, and the outcome is kDone whether or not the
    // key was there.
    if (command.adds_and_removes) table.Remove(args);
    return CallOutcome::kDone;
  }
  if (command.adds_and_removes) {
    return table.Set(edit.before, edit.after) ? CallOutcome::kDone : CallOutcome::kNoStorage;
  }
  AbbrEntry* entry = table.Find(edit.before);
  // An unknown key falls through to kDone; only a failed store counts as kNoStorage.
  if (entry != nullptr && !table.SetAbbr(*entry, edit.after)) return CallOutcome::kNoStorage;
  return CallOutcome::kDone;
}

CallOutcome RunTableCommand(const TableCommand& command, IdState& state, std::string_view args,
                            ReplyWriter& reply) {
  if (!args.empty()) return ApplyEdit(command, state, args);
  AppendListing(command, state, reply);
  return CallOutcome::kDone;
}

}  // namespace item_id
