/*
 * Maps whole pages followed by an inaccessible one and sets the buffer flush against it. A stored
 * image of the fresh contents both refills the buffer and shows whether it changed.
 */
#include "fuzz/guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

GuardedBuffer::GuardedBuffer(std::size_t capacity)
    : fresh_(capacity, kFiller), capacity_(capacity) {
  fresh_[0] = '\0';
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 4096-byte pages, a capacity of 5000 gives 8192 usable bytes and
  // puts data_ at offset 3192.
  const std::size_t usable = (capacity + page - 1) / page * page;
  mapping_size_ = usable + page;
  mapping_ =
      mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED || mprotect(static_cast<char*>(mapping_) + usable, page, PROT_NONE)) {
    std::abort();
  }
  data_ = static_cast<char*>(mapping_) + usable - capacity;
  Fresh();
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mapping_size_); }

char* GuardedBuffer::Fresh() {
  std::memcpy(data_, fresh_.data(), capacity_);
  return data_;
}

// Compares the leading NUL too; a write of the value already there goes unseen.
bool GuardedBuffer::Untouched() const { return std::memcmp(data_, fresh_.data(), capacity_) == 0; }

std::string_view GuardedBuffer::Text(bool* terminated) const {
  const void* nul = std::memchr(data_, '\0', capacity_);
  *terminated = nul != nullptr;
  if (nul == nullptr) return std::string_view(data_, capacity_);
  return std::string_view(data_, static_cast<std::size_t>(static_cast<const char*>(nul) - data_));
}

}  // namespace fuzz
