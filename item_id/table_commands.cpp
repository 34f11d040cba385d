#include "item_id/table_commands.h"

#include <cstddef>
#include <string>

#include "host_plugin/colors.h"

namespace item_id {
namespace {

using host_plugin::ReplyWriter;

constexpr std::size_t kNameColumnWidth = 17;
constexpr std::string_view kColumnGap = "   ";
constexpr std::string_view kClosing = "\x1b[0m}";
static_assert(kClosing.substr(0, 4) == host_plugin::kColorReset);

// Appends `name` left-aligned in the name column, then the gap to the second
// column. A longer name is kept whole and pushes the second column right.
void AppendNameColumn(std::string& out, std::string_view name) {
  out += name;
  if (name.size() < kNameColumnWidth) out.append(kNameColumnWidth - name.size(), ' ');
  out += kColumnGap;
}

std::string Header(const TableCommand& command) {
  std::string header = "/showme {\n\n";
  header += host_plugin::kColorTitle;
  AppendNameColumn(header, command.name_title);
  header += "Abbreviate As\n";
  header += host_plugin::kColorRule;
  header += "=================   =============\n";
  return header;
}

}  // namespace

void AppendListing(const TableCommand& command, IdState& state, ReplyWriter& reply) {
  AbbrTable& table = state.*command.table;
  reply.Append(Header(command));
  std::string row;
  for (const AbbrEntry* entry = table.First(); entry != nullptr; entry = table.Next()) {
    row.assign(host_plugin::kColorName);
    AppendNameColumn(row, entry->key);
    row += host_plugin::kColorSecondColumn;
    row += entry->abbr;
    row += '\n';
    if (!reply.AppendIfRoom(row, kClosing.size())) break;
  }
  reply.Append(kClosing);
}

void ApplyEdit(const TableCommand& command, IdState& state, std::string_view args) {
  AbbrTable& table = state.*command.table;
  const std::size_t comma = args.find(',');
  if (comma == std::string_view::npos) {
    if (command.adds_and_removes) table.Remove(args);
    return;
  }
  const std::string_view name = args.substr(0, comma);
  const std::string_view abbr = args.substr(comma + 1);
  if (command.adds_and_removes) {
    table.Set(name, abbr);
  } else if (AbbrEntry* entry = table.Find(name)) {
    entry->abbr = abbr;
  }
}

void RunTableCommand(const TableCommand& command, IdState& state, std::string_view args,
                     ReplyWriter& reply) {
  if (args.empty()) {
    AppendListing(command, state, reply);
  } else {
    ApplyEdit(command, state, args);
  }
}

}  // namespace item_id
