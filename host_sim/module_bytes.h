// The bytes of a module file, read one range at a time, so that checking a
// module costs what its headers and tables claim, whatever the size of the
// file: a file of gigabytes named like a plug-in is never read whole.
#ifndef HOST_SIM_MODULE_BYTES_H_
#define HOST_SIM_MODULE_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host_sim {

// The most bytes a check reads of any one header or table: a plug-in module
// is some hundred kilobytes, and a table that claims more is refused.
inline constexpr std::uint64_t kMostTableBytes = std::uint64_t{16} << 20;

class ModuleBytes {
 public:
  virtual ~ModuleBytes() = default;

  // The file's size in bytes.
  virtual std::uint64_t size() const = 0;

  // Copies the `count` bytes at `offset` to `out`. Returns false, `out` then
  // unspecified, when they do not all lie in the file or cannot be read.
  virtual bool Read(std::uint64_t offset, std::size_t count, void* out) const = 0;

  // The `count` items of type T at `offset`, or nullopt when they do not
  // all lie in the file or come to more than kMostTableBytes.
  template <typename T>
  std::optional<std::vector<T>> ReadTable(std::uint64_t offset, std::uint64_t count) const {
    if (count > kMostTableBytes / sizeof(T)) return std::nullopt;
    std::vector<T> items(static_cast<std::size_t>(count));
    if (count > 0 && !Read(offset, items.size() * sizeof(T), items.data())) return std::nullopt;
    return items;
  }
};

// The bytes of a file on disk, read where the check asks for them.
class FileBytes final : public ModuleBytes {
 public:
  // Opens `path` for reading; opened() tells whether it could be.
  explicit FileBytes(const std::string& path);
  bool opened() const { return opened_; }
  std::uint64_t size() const override { return size_; }
  bool Read(std::uint64_t offset, std::size_t count, void* out) const override;

 private:
  mutable std::ifstream file_;
  bool opened_ = false;
  std::uint64_t size_ = 0;
};

// Bytes held in memory, for the tests.
class TextBytes final : public ModuleBytes {
 public:
  explicit TextBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool Read(std::uint64_t offset, std::size_t count, void* out) const override;

 private:
  std::string_view bytes_;
};

}  // namespace host_sim

#endif  // HOST_SIM_MODULE_BYTES_H_
