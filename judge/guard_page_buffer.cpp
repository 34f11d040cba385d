#include "judge/guard_page_buffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace judge {
namespace {

std::size_t PageSize() {
#if defined(_WIN32)
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardPageBuffer::GuardPageBuffer(std::size_t capacity)
    : fresh_(capacity, kFiller), capacity_(capacity) {
  fresh_[0] = '\0';
  const std::size_t page = PageSize();
  const std::size_t usable = (capacity + page - 1) / page * page;
  mapping_size_ = usable + page;
#if defined(_WIN32)
  mapping_ = VirtualAlloc(nullptr, mapping_size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  DWORD old_protection = 0;
  if (mapping_ == nullptr || !VirtualProtect(static_cast<char*>(mapping_) + usable, page,
                                             PAGE_NOACCESS, &old_protection)) {
    std::abort();
  }
#else
  mapping_ =
      mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED || mprotect(static_cast<char*>(mapping_) + usable, page, PROT_NONE)) {
    std::abort();
  }
#endif
  data_ = static_cast<char*>(mapping_) + usable - capacity;
  Fresh();
}

GuardPageBuffer::~GuardPageBuffer() {
#if defined(_WIN32)
  VirtualFree(mapping_, 0, MEM_RELEASE);
#else
  munmap(mapping_, mapping_size_);
#endif
}

char* GuardPageBuffer::Fresh() {
  std::memcpy(data_, fresh_.data(), capacity_);
  return data_;
}

bool GuardPageBuffer::Untouched() const {
  return std::memcmp(data_, fresh_.data(), capacity_) == 0;
}

std::string_view GuardPageBuffer::Text(bool* terminated) const {
  const void* nul = std::memchr(data_, '\0', capacity_);
  *terminated = nul != nullptr;
  if (nul == nullptr) return std::string_view(data_, capacity_);
  return std::string_view(data_, static_cast<std::size_t>(static_cast<const char*>(nul) - data_));
}

}  // namespace judge
