// Every export of each .def file is where a player and a tester look for it:
// in the guide's list of its plug-in's commands, in the help text (but for
// the exports the fixed help texts leave out, named here), and called by at
// least one end-to-end case, a line of an example script (each of which a
// golden session runs through plugin-host and the real loader) or a call by
// name in the end-to-end tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host_plugin/colors.h"
#include "tests/support/loaded_plugin.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBrevoidExports[] = {
#define DEF_EXPORT(name) #name,
#include "brevoid_exports.inc"
#undef DEF_EXPORT
};

constexpr std::string_view kTunokExports[] = {
#define DEF_EXPORT(name) #name,
#include "tunok_exports.inc"
#undef DEF_EXPORT
};

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The part of the guide from the heading that begins with `heading` to the
// next part's heading.
std::string GuidePart(std::string_view heading) {
  const std::string guide = ReadText(GUIDE_PATH);
  const std::size_t start = guide.find("\n" + std::string(heading));
  EXPECT_NE(start, std::string::npos) << "the guide has no part " << heading;
  if (start == std::string::npos) return {};
  const std::size_t underline = guide.find("\n---", start + 1);
  const std::size_t next = guide.find("\n---", underline + 4);
  const std::size_t end = next == std::string::npos ? guide.size() : guide.rfind('\n', next - 1);
  return guide.substr(start, end - start);
}

// True iff `name` stands in `text` as a word of its own.
bool NamesWord(std::string_view text, std::string_view name) {
  const auto is_letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || !is_letter(text[at - 1])) && (end == text.size() || !is_letter(text[end]))) {
      return true;
    }
  }
  return false;
}

// Every text of the end-to-end cases: the example scripts and the
// end-to-end tests' sources.
std::string EndToEndCases() {
  std::string cases;
  for (const fs::path& folder : {fs::path(EXAMPLES_DIR), fs::path(E2E_TESTS_DIR)}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      cases += ReadText(entry.path());
    }
  }
  return cases;
}

// True iff some end-to-end case calls `name` of `library`.
bool CalledEndToEnd(const std::string& cases, std::string_view library, std::string_view name) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  return cases.find("/calldll {" + std::string(library) + "} {" + std::string(name) + "}") !=
             std::string::npos ||
         cases.find("Call(" + quoted) != std::string::npos ||
         cases.find("Export(" + quoted) != std::string::npos;
}

struct Plugin {
  std::string_view library;
  std::vector<std::string_view> exports;
  std::string_view guide_part;  // the heading of its list of commands
  std::vector<std::string_view> help_keywords;
  // The exports that the fixed help texts do not list.
  std::set<std::string_view> left_out_of_help;
  test_support::LoadedPlugin& (*loaded)();
};

const Plugin kPlugins[] = {
    {"Brevoid",
     {std::begin(kBrevoidExports), std::end(kBrevoidExports)},
     "5. Every Brevoid command",
     {"", "Info", "Abbr", "Effects", "Affects", "Attributes", "ItemCustom", "Data"},
     {"ItemLevel", "Version", "CallbackAddress", "Help"},
     test_support::Brevoid},
    {"Tunok",
     {std::begin(kTunokExports), std::end(kTunokExports)},
     "9. Tunok: the media player remote",
     {""},
     {"Version", "CallbackAddress", "Help"},
     test_support::Tunok},
};

TEST(ExportCoverageTest, EveryExportIsInTheGuidesListOfItsCommands) {
  for (const Plugin& plugin : kPlugins) {
    const std::string part = GuidePart(plugin.guide_part);
    for (const std::string_view name : plugin.exports) {
      EXPECT_TRUE(NamesWord(part, name))
          << "the guide's part \"" << plugin.guide_part << "\" does not name " << name;
    }
  }
}

TEST(ExportCoverageTest, EveryExportButTheNamedFewHasItsHelpLine) {
  for (const Plugin& plugin : kPlugins) {
    std::string help;
    for (const std::string_view keyword : plugin.help_keywords) {
      help += plugin.loaded().Call("Help", keyword);
    }
    for (const std::string_view name : plugin.exports) {
      const std::string entry = std::string(host_plugin::kColorName) + std::string(name) +
                                std::string(host_plugin::kColorReset) + " - ";
      EXPECT_EQ(help.find(entry) != std::string::npos, !plugin.left_out_of_help.contains(name))
          << plugin.library << "'s help and " << name;
    }
    for (const std::string_view name : plugin.left_out_of_help) {
      EXPECT_NE(std::find(plugin.exports.begin(), plugin.exports.end(), name),
                plugin.exports.end())
          << name << " is left out of " << plugin.library << "'s help, but is no export";
    }
  }
}

TEST(ExportCoverageTest, EveryExportHasAnEndToEndCase) {
  const std::string cases = EndToEndCases();
  for (const Plugin& plugin : kPlugins) {
    for (const std::string_view name : plugin.exports) {
      EXPECT_TRUE(CalledEndToEnd(cases, plugin.library, name))
          << "no example script nor end-to-end test calls " << plugin.library << " " << name;
    }
  }
}

}  // namespace
