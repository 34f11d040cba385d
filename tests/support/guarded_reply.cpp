#include "tests/support/guarded_reply.h"

#include <gtest/gtest.h>

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace test_support {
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

GuardedReply::GuardedReply(std::size_t capacity) : capacity_(capacity) {
  const std::size_t page = PageSize();
  const std::size_t usable = (capacity + page - 1) / page * page;
  mapping_size_ = usable + page;
#if defined(_WIN32)
  mapping_ = VirtualAlloc(nullptr, mapping_size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  DWORD old_protection = 0;
  if (mapping_ == nullptr ||
      !VirtualProtect(static_cast<char*>(mapping_) + usable, page, PAGE_NOACCESS,
                      &old_protection)) {
    std::abort();
  }
#else
  mapping_ = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                  -1, 0);
  if (mapping_ == MAP_FAILED || mprotect(static_cast<char*>(mapping_) + usable, page, PROT_NONE)) {
    std::abort();
  }
#endif
  reply_ = static_cast<char*>(mapping_) + usable - capacity;
  Fresh();
}

GuardedReply::~GuardedReply() {
#if defined(_WIN32)
  VirtualFree(mapping_, 0, MEM_RELEASE);
#else
  munmap(mapping_, mapping_size_);
#endif
}

char* GuardedReply::Fresh() {
  std::memset(reply_, 0x5A, capacity_);
  reply_[0] = '\0';
  return reply_;
}

std::string_view GuardedReply::Text() const {
  const void* nul = std::memchr(reply_, '\0', capacity_);
  if (nul == nullptr) {
    ADD_FAILURE() << "reply is not NUL-terminated within " << capacity_ << " bytes";
    return std::string_view(reply_, capacity_);
  }
  return std::string_view(reply_, static_cast<std::size_t>(static_cast<const char*>(nul) - reply_));
}

}  // namespace test_support
