// A module file's bytes, read a range at a time: a range that ends at the
// file's end is read, one a byte past it is not, from a file on disk as
// from memory.
#include "host_sim/module_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

TEST(ModuleBytesTest, ARangeMayEndAtTheFilesEndButNotPastIt) {
  const std::string bytes = "0123456789abcdef";
  const std::filesystem::path path = std::filesystem::path(SCRATCH_DIR) / "module_bytes";
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  const host_sim::FileBytes file(path.string());
  ASSERT_TRUE(file.opened());
  const host_sim::TextBytes text(bytes);
  const struct {
    std::uint64_t offset;
    std::size_t count;
    bool read;
  } kCases[] = {
      {0, 16, true},  {12, 4, true},  {16, 0, true},          {13, 4, false},
      {0, 17, false}, {17, 0, false}, {UINT64_MAX, 2, false},
  };
  for (const host_sim::ModuleBytes* source : {static_cast<const host_sim::ModuleBytes*>(&file),
                                              static_cast<const host_sim::ModuleBytes*>(&text)}) {
    EXPECT_EQ(source->size(), bytes.size());
    for (const auto& c : kCases) {
      char out[32] = {};
      EXPECT_EQ(source->Read(c.offset, c.count, out), c.read) << c.offset << " + " << c.count;
      if (c.read) {
        EXPECT_EQ(std::string(out, c.count), bytes.substr(c.offset, c.count));
      }
    }
  }
}

}  // namespace
