// A reply buffer of `capacity` bytes whose last byte sits right before an
// inaccessible page: a plug-in that writes one byte past the capacity
// faults at once, even where AddressSanitizer's redzones would not reach.
// Free of any test framework, so the fuzz targets use it too.
#ifndef JUDGE_GUARD_PAGE_BUFFER_H_
#define JUDGE_GUARD_PAGE_BUFFER_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace judge {

class GuardPageBuffer {
 public:
  explicit GuardPageBuffer(std::size_t capacity);
  ~GuardPageBuffer();
  GuardPageBuffer(const GuardPageBuffer&) = delete;
  GuardPageBuffer& operator=(const GuardPageBuffer&) = delete;

  // Makes the buffer what the host hands over: "" followed by kFiller bytes,
  // so that a missing terminator or a stray write shows.
  char* Fresh();

  // True iff no byte after the leading NUL has changed since Fresh().
  bool Untouched() const;

  // Returns the text before the first NUL. When no NUL lies within the
  // capacity, *terminated becomes false and the whole buffer is returned.
  std::string_view Text(bool* terminated) const;

  char* data() { return data_; }
  std::size_t capacity() const { return capacity_; }

  static constexpr char kFiller = 0x5A;

 private:
  std::vector<char> fresh_;  // what Fresh() makes of the buffer
  void* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  char* data_ = nullptr;
  std::size_t capacity_;
};

}  // namespace judge

#endif  // JUDGE_GUARD_PAGE_BUFFER_H_
