// A growable text for the item's fields and the brief ID string: up to
// kInlineCapacity bytes live inside the object, a longer text in heap
// storage of its own. Storage only grows, so once a text of some length has
// been held, any text up to that length is stored again without allocating,
// and a short text never allocates at all. Its storage is never smaller
// than kInlineCapacity bytes, so that many bytes from data() can always be
// read, whatever the text's size (those past its end are unspecified). Its
// operations are named after std::string's and do what theirs do, except
// where said.
#ifndef ITEM_ID_INLINE_TEXT_H_
#define ITEM_ID_INLINE_TEXT_H_

#include <cstddef>
#include <string_view>

#include "host_plugin/short_texts.h"

namespace item_id {

class InlineText {
 public:
  static constexpr std::size_t kInlineCapacity = 40;

  // The empty text, held inline.
  InlineText() = default;
  ~InlineText();
  // Not copied: a copy could need storage, and a constructor cannot say
  // that it found none.
  InlineText(const InlineText&) = delete;
  InlineText& operator=(const InlineText&) = delete;

  // Each of these may be handed a view of this text itself. When the text
  // needs more storage than it holds and none can be had (item_id/
  // storage.h), they return false and leave the text as it was.

  // Inline where the storage suffices: field texts are short, and these run
  // in every setter.

  // The text becomes a copy of `text`.
  [[nodiscard]] bool assign(std::string_view text) {
    if (text.size() > capacity_) return MoveToHeap(0, text, text.size());
    host_plugin::CopyBytes(data_, text.data(), text.size());
    size_ = text.size();
    return true;
  }
  // Appends a copy of `text`.
  [[nodiscard]] bool append(std::string_view text) {
    if (text.size() > capacity_ - size_) return MoveToHeap(size_, text, GrownCapacity(text.size()));
    host_plugin::CopyBytes(data_ + size_, text.data(), text.size());
    size_ += text.size();
    return true;
  }
  [[nodiscard]] bool push_back(char c) {
    if (size_ == capacity_) return MoveToHeap(size_, std::string_view(&c, 1), GrownCapacity(1));
    data_[size_++] = c;
    return true;
  }

  // Makes the storage hold texts of up to `size` bytes; the text stays. A
  // caller that must store several texts or none reserves for all of them
  // first.
  [[nodiscard]] bool reserve(std::size_t size) {
    return size <= capacity_ || MoveToHeap(size_, {}, size);
  }

  // Makes the text `size` bytes long. A shorter text keeps its first bytes;
  // the bytes a longer one gains are unspecified (not zeroed), for the
  // caller to write through data().
  [[nodiscard]] bool resize(std::size_t size);

  // Shortens the text to its first `size` bytes, which never needs storage.
  // REQUIRES: size <= this->size().
  void truncate(std::size_t size) { size_ = size; }

  // Empties the text; the storage stays.
  void clear() { size_ = 0; }

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The longest text that fits the storage held now.
  std::size_t capacity() const { return capacity_; }
  std::string_view view() const { return std::string_view(data_, size_); }
  operator std::string_view() const { return view(); }

  friend bool operator==(const InlineText& text, std::string_view other) {
    return text.view() == other;
  }
  friend bool operator==(const InlineText& text, const InlineText& other) {
    return text.view() == other.view();
  }

 private:
  // The capacity for `more` bytes past the text: at least twice the present
  // one, so that a text built by appends is moved a few times only.
  std::size_t GrownCapacity(std::size_t more) const;

  // Replaces the storage with heap storage for `capacity` bytes that holds
  // the first `kept` bytes of the text, then `tail`, and makes that the
  // text. Returns false, changing nothing, when no storage can be had.
  // REQUIRES: kept + tail.size() <= capacity.
  bool MoveToHeap(std::size_t kept, std::string_view tail, std::size_t capacity);

  char* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInlineCapacity;
  char inline_[kInlineCapacity] = {};
};

}  // namespace item_id

#endif  // ITEM_ID_INLINE_TEXT_H_
