// The player's guide shows only what the tests run: the example scripts and
// the transcript it quotes stand in it word for word, every command it shows
// is a line of an example script (each of which a golden session runs),
// every line it shows as sent to the game is a line of a golden transcript,
// and it names this release.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kGuide = GUIDE_PATH;
const fs::path kExamples = EXAMPLES_DIR;
const fs::path kGolden = GOLDEN_DIR;

std::string_view WithoutTrailingSpaces(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

std::string_view WithoutIndent(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

enum class TrailingSpaces { kDropped, kKept };

// The file's lines, without their line ends and, unless kept, their
// trailing spaces.
std::vector<std::string> ReadLines(const fs::path& path,
                                   TrailingSpaces spaces = TrailingSpaces::kDropped) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.emplace_back(spaces == TrailingSpaces::kKept ? line : WithoutTrailingSpaces(line));
  }
  return lines;
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::set<std::string> LinesOfFiles(const fs::path& folder, std::string_view extension) {
  std::set<std::string> lines;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != extension) continue;
    for (std::string& line : ReadLines(entry.path())) lines.insert(std::move(line));
  }
  return lines;
}

// True iff `block`, each line indented by four spaces (blank lines left
// blank), stands in `guide` as consecutive lines.
bool Quotes(const std::vector<std::string>& guide, const std::vector<std::string>& block) {
  std::vector<std::string> indented;
  for (const std::string& line : block) indented.push_back(line.empty() ? line : "    " + line);
  return std::search(guide.begin(), guide.end(), indented.begin(), indented.end()) != guide.end();
}

TEST(GuideTest, QuotesItsScriptsAndTheirTranscriptWordForWord) {
  const std::vector<std::string> guide = ReadLines(kGuide);
  const fs::path quoted[] = {
      kExamples / "first_steps.txt",     kExamples / "identify_item.txt",
      kExamples / "formats.txt",         kExamples / "my_tables.txt",
      kExamples / "player.txt",          kGolden / "formats.expected",
      kExamples / "identify_armour.txt", kGolden / "identify_armour.expected",
      kExamples / "identify_wand.txt",   kGolden / "identify_wand.expected",
      kExamples / "identify_scroll.txt", kGolden / "identify_scroll.expected",
      kExamples / "identify_staff.txt",  kGolden / "identify_staff.expected",
      kExamples / "identify_potion.txt", kGolden / "identify_potion.expected",
      kExamples / "saved_tables.txt",
  };
  // The troubleshooting's script and what it shows, quoted deeper.
  std::vector<std::string> indented;
  for (const fs::path& path : {kExamples / "misfires.txt", kGolden / "misfires.expected"}) {
    for (const std::string& line : ReadLines(path)) indented.push_back("    " + line);
    EXPECT_TRUE(Quotes(guide, indented)) << kGuide << " does not quote " << path << " whole";
    indented.clear();
  }
  for (const fs::path& path : quoted) {
    EXPECT_TRUE(Quotes(guide, ReadLines(path))) << kGuide << " does not quote " << path << " whole";
  }
  // The transcript of part 6 with the spaces its previews end in, so that
  // a player comparing sees the same.
  EXPECT_TRUE(Quotes(ReadLines(kGuide, TrailingSpaces::kKept),
                     ReadLines(kGolden / "formats.expected", TrailingSpaces::kKept)))
      << kGuide << " does not quote the previews of formats.expected with their trailing spaces";
}

// The tables saved the way part 8 says, from the listings that
// my_tables.txt leaves, rebuild those listings: a line for each row in
// the listing's order, after a line for each name removed.
TEST(GuideTest, SavedTablesRebuildTheListings) {
  std::vector<std::string> listing = ReadLines(kGolden / "my_tables.expected");
  listing.erase(listing.begin());  // the item's ID string, before the listings
  EXPECT_EQ(ReadLines(kGolden / "saved_tables.expected"), listing);
  const std::string titles[][2] = {{"Abbreviation Type", "Abbr"},
                                   {"Affect Name", "Affects"},
                                   {"Attribute Name", "Attributes"},
                                   {"Effect Name", "Effects"}};
  std::vector<std::string> rows_as_lines;
  std::string command;
  for (const std::string& line : listing) {
    for (const auto& [title, table] : titles) {
      if (line.starts_with(title)) command = table;
    }
    if (line.empty() || line.starts_with("=") || command.empty() ||
        line.find("Abbreviate As") != std::string::npos) {
      continue;
    }
    const std::size_t gap = line.find("  ");
    const std::string name = line.substr(0, gap);
    const std::string abbr(WithoutIndent(std::string_view(line).substr(gap)));
    rows_as_lines.push_back("/calldll {Brevoid} {" + command + "} {" + name + "," + abbr + "}");
  }
  std::vector<std::string> sets;
  for (const std::string& line : ReadLines(kExamples / "saved_tables.txt")) {
    if (line.find(',') != std::string::npos) sets.push_back(line);
  }
  EXPECT_EQ(sets, rows_as_lines);
}

TEST(GuideTest, ShowsOnlyCommandsOfTheExampleScripts) {
  const std::set<std::string> script_lines = LinesOfFiles(kExamples, ".txt");
  const std::vector<std::string> guide = ReadLines(kGuide);
  for (std::size_t i = 0; i < guide.size(); ++i) {
    const std::string_view shown = WithoutIndent(guide[i]);
    if (!shown.starts_with("/calldll")) continue;
    EXPECT_TRUE(script_lines.contains(std::string(shown)))
        << kGuide << ":" << i + 1 << " shows a command that no example script runs: " << shown;
  }
}

TEST(GuideTest, ShowsOnlyGameLinesOfTheGoldenTranscripts) {
  const std::set<std::string> transcript_lines = LinesOfFiles(kGolden, ".expected");
  const std::vector<std::string> guide = ReadLines(kGuide);
  for (std::size_t i = 0; i < guide.size(); ++i) {
    const std::string_view shown = WithoutIndent(guide[i]);
    if (!shown.starts_with("[sent] ")) continue;
    EXPECT_TRUE(transcript_lines.contains(std::string(shown)))
        << kGuide << ":" << i + 1 << " shows a line that no golden session sends: " << shown;
  }
}

// The README's demo shows what scripts/demo.sh prints: the golden transcript
// of the session it runs.
TEST(ReadmeTest, ShowsTheDemoSessionsOutput) {
  const std::string readme = ReadText(README_PATH);
  const std::string marker = "the session prints:\n\n```\n";
  const std::size_t start = readme.find(marker);
  ASSERT_NE(start, std::string::npos) << README_PATH << " shows no demo output";
  const std::size_t end = readme.find("```", start + marker.size());
  ASSERT_NE(end, std::string::npos);
  std::string expected = ReadText(kGolden / "brevoid_session.expected");
  EXPECT_EQ(readme.substr(start + marker.size(), end - start - marker.size()), expected);
}

// Every example script that the guide gives the client as it is holds
// only commands: no note, no blank line and nothing of plugin-host's own,
// which the client would send to the game. The two longer sessions are
// plugin-host's, and the guide says which of their lines to leave out.
TEST(GuideTest, ScriptsForTheClientHoldOnlyCommands) {
  const std::string guide = ReadText(kGuide);
  for (const fs::directory_entry& entry : fs::directory_iterator(kExamples)) {
    const std::string name = entry.path().filename().string();
    if (name == "brevoid_session.txt" || name == "tunok_session.txt") {
      EXPECT_NE(guide.find("examples\\" + name), std::string::npos) << name;
      continue;
    }
    const std::vector<std::string> lines = ReadLines(entry.path());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      EXPECT_TRUE(line.starts_with("/calldll {") || line.starts_with("/showme {"))
          << name << ":" << i + 1 << " is no command the client runs: " << line;
    }
  }
  for (const char* said : {"leave them out", "Leave out /vars", "\";\" between two commands",
                           "\"\\;\" is a semicolon", "@AnsiBold() and @AnsiReset()"}) {
    EXPECT_NE(guide.find(said), std::string::npos) << kGuide << " does not say " << said;
  }
}

// Every preset that the README and the developer's documents name exists.
TEST(ReadmeTest, NamesOnlyPresetsThatExist) {
  const std::string presets = ReadText(PRESETS_PATH);
  for (const fs::path& document :
       {fs::path(README_PATH), fs::path(DESIGN_PATH), fs::path(BENCH_README_PATH)}) {
    const std::string text = ReadText(document);
    for (std::size_t at = text.find("--preset "); at != std::string::npos;
         at = text.find("--preset ", at + 1)) {
      const std::size_t name_start = at + 9;
      const std::size_t name_end =
          text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", name_start);
      const std::string name = text.substr(name_start, name_end - name_start);
      EXPECT_NE(presets.find("\"name\": \"" + name + "\""), std::string::npos)
          << document << " names the preset " << name << ", which CMakePresets.json lacks";
    }
  }
}

// True iff `text` holds `part`; the failure says what and where.
testing::AssertionResult Holds(const fs::path& file, const std::string& text,
                               std::string_view part) {
  if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << file << " does not hold \"" << part << "\"";
}

// The guide of the release names its number, project()'s, in every place:
// it is the source's guide with each YEAR.MONTH.N made the number, and the
// source's guide names no number of its own, so that raising the number
// changes no text.
TEST(GuideTest, NamesThisReleaseAndItsZip) {
  const std::string guide = ReadText(kGuide);
  EXPECT_TRUE(Holds(kGuide, guide, "Release " PROJECT_VERSION " "));
  EXPECT_TRUE(Holds(kGuide, guide, "gloamery-plugins-" PROJECT_VERSION "-win32.zip holds"));
  EXPECT_TRUE(Holds(kGuide, guide, "certutil -hashfile gloamery-plugins-" PROJECT_VERSION));
  EXPECT_TRUE(Holds(kGuide, guide, "The number of this release, " PROJECT_VERSION ","));
  std::string source = ReadText(SOURCE_GUIDE_PATH);
  for (std::size_t at = source.find("YEAR.MONTH.N"); at != std::string::npos;
       at = source.find("YEAR.MONTH.N", at)) {
    source.replace(at, 12, PROJECT_VERSION);
  }
  EXPECT_TRUE(guide == source) << kGuide << " is not " << SOURCE_GUIDE_PATH
                               << " with its number: the build has not staged it again";
  const std::vector<std::string> lines = ReadLines(SOURCE_GUIDE_PATH);
  const std::regex number("[0-9]{4}[.][0-9]{1,2}[.][0-9]+");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FALSE(std::regex_search(lines[i], number))
        << SOURCE_GUIDE_PATH << ":" << i + 1 << " names a release's number: " << lines[i];
  }
  // The guide names the number alone, never a build's -dev form.
  EXPECT_EQ(guide.find(PROJECT_VERSION "-dev"), std::string::npos);
  // The change log's first entry is this release, or the changes not yet
  // released under it; like the guide it names no -dev form.
  const std::string changelog = ReadText(CHANGELOG_PATH);
  const std::size_t first = changelog.find("\n## ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_TRUE(changelog.compare(first, 15, "\n## Unreleased\n") == 0 ||
              changelog.compare(first, 5 + std::strlen(PROJECT_VERSION) + 1,
                                "\n## " PROJECT_VERSION " ") == 0)
      << CHANGELOG_PATH << " starts with neither Unreleased nor " << PROJECT_VERSION;
  EXPECT_EQ(changelog.find("-dev+"), std::string::npos);
}

}  // namespace
