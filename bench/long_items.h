// The items of long texts that the speed figures time: their setter calls,
// as the host makes them. The Google Benchmark figures and the DLL timing
// set up the same items, so their ratios compare the same work.
#ifndef BENCH_LONG_ITEMS_H_
#define BENCH_LONG_ITEMS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// One export call: the export's name and its args.
struct NamedCall {
  std::string export_name;
  std::string args;
};

// An item that has only a long name, for ItemBrief: kBriefNameSize plain
// bytes, or kEscapedBriefNameSize ';' that each need an escape. The brief
// holds the name's form, which is then copied into the reply: the text is
// written twice.
inline constexpr std::size_t kBriefNameSize = 8150;
inline constexpr std::size_t kEscapedBriefNameSize = 4075;
std::string LongName(bool escaped);
std::vector<NamedCall> LongNameItem(bool escaped);

// An item whose every field is as long as the host's args can be (one
// byte less than the reply's capacity; the dice and charges split one such
// text): ItemBrief's reply is full long before the brief would end.
std::vector<NamedCall> LongestItem(std::size_t reply_capacity);

// An item whose name is `name_size` bytes of `byte` and that has nothing
// else, for DroppedWordsFormat() and NameRunWordsFormat().
std::vector<NamedCall> NamedItem(std::size_t name_size, char byte = 'n');

// "%n%s " repeated to 8 KiB: with no spell names every word is taken back
// by its empty %s, whatever the name holds.
std::string DroppedWordsFormat();

// "%n " repeated to 8 KiB: every word is kept, up to the output limit.
std::string KeptWordsFormat();

// "%n" 38 times then "%s ", repeated to 8 KiB: each word is taken back
// too, after 38 copies of the name.
std::string NameRunWordsFormat();

// A field as long as the host's args can be, which ItemCustom drops or
// trims: a plain name after which "%n%s" ends at the output limit, and a
// type of line feeds, which "x%t%s" writes as spaces and trims away.
inline constexpr std::size_t kLongFieldSize = 8191;
inline constexpr const char* kTakenBackNameFormat = "%n%s";
inline constexpr const char* kTrimmedTypeFormat = "x%t%s";
std::string LineFeedType();
std::vector<NamedCall> LineFeedTypeItem();

}  // namespace bench

#endif  // BENCH_LONG_ITEMS_H_
