#include "tests/host_sim/module_corpus.h"

#include <algorithm>
#include <set>
#include <utility>

namespace test_support {
namespace {

std::uint64_t ValueAt(const std::string& module, const ModuleField& field) {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < field.size; ++i) {
    value |= std::uint64_t{static_cast<unsigned char>(module[field.offset + i])} << (8 * i);
  }
  return value;
}

std::string LittleEndian(std::uint64_t value, unsigned size) {
  std::string bytes;
  for (unsigned i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

}  // namespace

std::string Corrupted(std::string module, const Corruption& corruption) {
  module.replace(corruption.offset, corruption.bytes.size(), corruption.bytes);
  return module;
}

std::vector<Corruption> CorruptionsOf(const std::string& module) {
  std::vector<Corruption> corruptions;
  std::set<std::pair<std::uint64_t, std::string>> seen;
  const auto add = [&](std::string what, std::uint64_t offset, std::string bytes,
                       bool runs_other_code = false) {
    if (module.compare(offset, bytes.size(), bytes) != 0 && seen.insert({offset, bytes}).second) {
      corruptions.push_back({std::move(what), offset, std::move(bytes), runs_other_code});
    }
  };
  for (const ModuleField& field : FieldsOf(module)) {
    if (field.offset + field.size > module.size()) continue;
    const std::uint64_t all_ones =
        field.size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * field.size)) - 1;
    const std::uint64_t original = ValueAt(module, field);
    const std::uint64_t values[] = {0, all_ones, all_ones >> 1, (original + 1) & all_ones,
                                    (original + 4096) & all_ones};
    for (const std::uint64_t value : values) {
      // A start that moves by a byte or a page stays in the code.
      const bool moved_in_code =
          field.start_code && original != 0 && value > original && value - original <= 4096;
      add(field.name + " = " + std::to_string(value), field.offset, LittleEndian(value, field.size),
          moved_in_code);
    }
  }
  const auto code = CodeRangesOf(module);
  for (int i = 0; i < 48; ++i) {
    const std::size_t at = module.size() * i / 48;
    const std::size_t size = std::min<std::size_t>(16, module.size() - at);
    const bool in_code = std::any_of(code.begin(), code.end(), [at, size](const auto& range) {
      return at < range.second && at + size > range.first;
    });
    for (const char fill : {'\xff', '\0'}) {
      add("16 bytes at " + std::to_string(at) + (fill == '\0' ? " zeroed" : " set to 0xFF"), at,
          std::string(size, fill), in_code);
    }
  }
  return corruptions;
}

}  // namespace test_support
