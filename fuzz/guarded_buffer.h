// A reply buffer of `capacity` bytes whose last byte sits right before an
// inaccessible page: a plug-in that writes one byte past the capacity
// faults at once, even where AddressSanitizer's redzones would not reach.
#ifndef FUZZ_GUARDED_BUFFER_H_
#define FUZZ_GUARDED_BUFFER_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace fuzz {

class GuardedBuffer {
 public:
  explicit GuardedBuffer(std::size_t capacity);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  // Makes the buffer what the host hands over: "" followed by kFiller bytes,
  // so that a missing terminator or a stray write shows.
  char* Fresh();

  // True iff no byte after the leading NUL has changed since Fresh().
  bool Untouched() const;

  // Returns the text before the first NUL. When no NUL lies within the
  // capacity, *terminated becomes false and the whole buffer is returned.
  std::string_view Text(bool* terminated) const;

  static constexpr char kFiller = 0x5A;

 private:
  std::vector<char> fresh_;  // what Fresh() makes of the buffer
  void* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  char* data_ = nullptr;
  std::size_t capacity_;
};

}  // namespace fuzz

#endif  // FUZZ_GUARDED_BUFFER_H_
