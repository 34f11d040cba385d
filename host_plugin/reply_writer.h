// The one way a plug-in writes its reply.
//
// A ReplyWriter owns nothing: it writes into the host's buffer, which has
// room for `capacity` bytes including the terminating NUL. It never writes a
// byte past the capacity and keeps the text NUL-terminated after every call,
// so the host can read the reply whenever the export returns.
//
// Cutting: text is written in units. A backslash and the byte right after it
// in the same call form one unit (an escape pair); every other byte is a unit
// of its own. When the next unit does not fit, the writer becomes full: that
// unit and everything after it, in this call and in every later one, is
// dropped, even where a later single byte would still fit. An escape pair is
// therefore written whole or not at all, and a cut text ends where the first
// missing unit would have begun.
#ifndef HOST_PLUGIN_REPLY_WRITER_H_
#define HOST_PLUGIN_REPLY_WRITER_H_

#include <cstddef>
#include <string_view>

#include "host_plugin/plugin_export.h"

namespace host_plugin {

class ReplyWriter {
 public:
  // Makes `reply` the empty text. REQUIRES: `reply` has room for `capacity`
  // bytes and capacity >= 1.
  explicit ReplyWriter(char* reply, std::size_t capacity = kReplyCapacity);

  ReplyWriter(const ReplyWriter&) = delete;
  ReplyWriter& operator=(const ReplyWriter&) = delete;

  // Appends `text` by the cutting rule above. Returns true iff all of it was
  // written.
  bool Append(std::string_view text);
  bool Append(char c) { return Append(std::string_view(&c, 1)); }

  // Appends the host-safe form of `text` (host_plugin/host_safe.h): every
  // { } ; @ \ in it and a '/' after its leading white space are preceded by
  // a backslash, each CR and LF is written as a space. Each escape pair is
  // one unit. When the form begins with an escape pair, a backslash left
  // unpartnered at the end of what is already written (see
  // PairTrailingBackslash) is partnered first, so the escape stays with its
  // byte. Returns true iff all of it was written.
  bool AppendHostSafe(std::string_view text);

  // When the text ends in an odd run of backslashes, the host would take
  // the last one as the escape of whatever comes next: an escape of ours
  // behind it would then stand for itself and free the byte it guards. This
  // appends one more backslash, so the run stands for backslashes only.
  void PairTrailingBackslash();

  // Appends `text` only if it fits whole and still leaves `keep_free` bytes
  // of room; otherwise writes nothing and leaves the writer as it was (not
  // full). Returns true iff it was written.
  bool AppendIfRoom(std::string_view text, std::size_t keep_free = 0);

  // Shortens the text to its first `length` bytes. REQUIRES: length <= size().
  // A full writer stays full.
  void Truncate(std::size_t length);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // True once a unit has been dropped.
  bool full() const { return full_; }
  // Bytes that can still be written before the terminating NUL.
  std::size_t room() const { return capacity_ - 1 - size_; }
  // REQUIRES: index < size().
  char operator[](std::size_t index) const { return reply_[index]; }
  std::string_view view() const { return std::string_view(reply_, size_); }

 private:
  void Terminate() { reply_[size_] = '\0'; }

  char* reply_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool full_ = false;
};

}  // namespace host_plugin

#endif  // HOST_PLUGIN_REPLY_WRITER_H_
