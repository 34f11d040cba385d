// The one way a plug-in writes its reply.
//
// A ReplyWriter owns nothing: it writes into the host's buffer, which has
// room for `capacity` bytes including the terminating NUL and holds the
// empty text when the writer is made. The writer touches the buffer only
// when it first writes a byte, so a call that writes nothing leaves the
// reply exactly as the host handed it. It never writes a byte past the
// capacity and keeps the text NUL-terminated after every write.
//
// Cutting: text is written in units. A backslash and the byte right after it
// in the same call form one unit (an escape pair); every other byte is a unit
// of its own. When the next unit does not fit, the writer becomes full: that
// unit and everything after it, in this call and in every later one, is
// dropped, even where a later single byte would still fit. An escape pair is
// therefore written whole or not at all, and a cut text ends where the first
// missing unit would have begun.
//
// Host-safe text (host_plugin/host_safe.h) behind the caller's own: when the
// text already written ends in an odd run of backslashes (a player's command
// ending in "\"), the host would take the last one as the escape of whatever
// comes next, and an escape of ours behind it would then stand for itself and
// free the byte it guards. So when host-safe text begins with an escape pair,
// one more backslash is written first and the run stands for backslashes only.
#ifndef HOST_PLUGIN_REPLY_WRITER_H_
#define HOST_PLUGIN_REPLY_WRITER_H_

#include <cstddef>
#include <string_view>

#include "host_plugin/short_texts.h"

#ifndef HOST_REPLY_CAPACITY
#error "HOST_REPLY_CAPACITY must be defined by the build"
#endif

namespace host_plugin {

// The host's rule for a run of backslashes: read from the start, each pair
// stands for one backslash, so a run of odd length ends in a lone backslash
// that takes the byte after it as its escape.

// Returns how many backslashes `text` ends with.
constexpr std::size_t TrailingBackslashes(std::string_view text) {
  std::size_t run = 0;
  while (run < text.size() && text[text.size() - 1 - run] == '\\') ++run;
  return run;
}

// Returns whether a text that ends in an odd run of backslashes iff
// `odd_before` still does once `appended` follows it. Reads only the run of
// backslashes that `appended` ends with.
constexpr bool OddBackslashesAfter(bool odd_before, std::string_view appended) {
  const std::size_t run = TrailingBackslashes(appended);
  const bool odd_run = run % 2 == 1;
  return run == appended.size() ? odd_before != odd_run : odd_run;
}

// Bytes of the host's reply buffer, the terminating NUL included.
inline constexpr std::size_t kReplyCapacity = HOST_REPLY_CAPACITY;
static_assert(kReplyCapacity >= 2048, "the fixed replies need at least 2048 bytes");

class ReplyWriter {
 public:
  // Writes nothing yet. REQUIRES: `reply` holds the empty text and has room
  // for `capacity` bytes, capacity >= 1.
  explicit ReplyWriter(char* reply, std::size_t capacity = kReplyCapacity)
      : reply_(reply), capacity_(capacity) {}

  ReplyWriter(const ReplyWriter&) = delete;
  ReplyWriter& operator=(const ReplyWriter&) = delete;

  // Appends `text` by the cutting rule above. Returns true iff all of it was
  // written. Inline where the text fits: replies are written in short pieces.
  bool Append(std::string_view text) {
    if (full_ || text.size() > room()) return AppendCut(text);
    if (text.empty()) return true;
    CopyBytes(reply_ + size_, text.data(), text.size());
    size_ += text.size();
    odd_backslashes_ = OddBackslashesAfter(odd_backslashes_, text);
    Terminate();
    return true;
  }
  bool Append(char c) { return Append(std::string_view(&c, 1)); }

  // Appends the host-safe form of `text`: every { } ; @ \ in it and a '/'
  // after its leading white space are preceded by a backslash, each CR and
  // LF is written as a space. Each escape pair is one unit; a trailing
  // backslash of what is already written is partnered as above. Returns true
  // iff all of it was written.
  bool AppendHostSafe(std::string_view text);

  // Appends `host_safe`, a text already in host-safe form, by the cutting
  // rule, partnering a trailing backslash as above when it begins with an
  // escape pair. Returns true iff all of it was written.
  bool AppendHostSafeForm(std::string_view host_safe);

  // Returns true iff `size` more bytes fit whole and still leave `keep_free`
  // bytes of room; false once the writer is full. Writes nothing, so a
  // caller can write a text of many pieces only when all of it fits.
  bool Fits(std::size_t size, std::size_t keep_free = 0) const {
    return !full_ && size <= room() && room() - size >= keep_free;
  }

  // Shortens the text to its first `length` bytes; a length of size() or
  // more changes nothing. A full writer stays full.
  void Truncate(std::size_t length);

  // The text written so far.
  std::string_view text() const { return std::string_view(reply_, size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // True once a unit has been dropped.
  bool full() const { return full_; }
  // True iff the text ends in an odd run of backslashes, whose last one a
  // host-safe text that begins with an escape pair is partnered with. Kept
  // as the text is written, so it costs no read of the text.
  bool ends_in_odd_backslashes() const { return odd_backslashes_; }
  // Bytes that can still be written before the terminating NUL.
  std::size_t room() const { return capacity_ - 1 - size_; }
  // REQUIRES: index < size().
  char operator[](std::size_t index) const { return reply_[index]; }

 private:
  void Terminate() { reply_[size_] = '\0'; }
  // Append of a text that does not fit, or of any text once full.
  bool AppendCut(std::string_view text);
  // Partners a trailing lone backslash before text that begins with an
  // escape pair.
  void PairTrailingBackslash();

  char* reply_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool full_ = false;
  bool odd_backslashes_ = false;
};

}  // namespace host_plugin

#endif  // HOST_PLUGIN_REPLY_WRITER_H_
