#include "host_sim/module_bytes.h"

#include <cstring>

namespace host_sim {

FileBytes::FileBytes(const std::string& path) : file_(path, std::ios::binary | std::ios::ate) {
  if (!file_) return;
  const std::streamoff end = file_.tellg();
  if (end < 0) return;
  size_ = static_cast<std::uint64_t>(end);
  opened_ = true;
}

bool FileBytes::Read(std::uint64_t offset, std::size_t count, void* out) const {
  if (!opened_ || offset > size_ || count > size_ - offset) return false;
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset));
  file_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
  return file_.gcount() == static_cast<std::streamsize>(count);
}

bool TextBytes::Read(std::uint64_t offset, std::size_t count, void* out) const {
  if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
  if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
  return true;
}

}  // namespace host_sim
