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
// Host-safe text (host_plugin/host_text_rule.h) behind the caller's own: when the
// text already written ends in an odd run of backslashes (a player's command
// ending in "\"), the host would take the last one as the escape of whatever
// comes next, and an escape of ours behind it would then stand for itself and
// free the byte it guards. So when host-safe text begins with an escape pair,
// one more backslash is written first and the run stands for backslashes only.
#ifndef HOST_PLUGIN_REPLY_WRITER_H_
#define HOST_PLUGIN_REPLY_WRITER_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "host_abi/plugin_abi.h"
#include "host_plugin/host_text_rule.h"
#include "host_plugin/short_texts.h"
#include "host_plugin/text_engine.h"

namespace host_plugin {

// The host's rule for a run of backslashes: read from the start, each pair
// stands for one backslash, so a run of odd length ends in a lone backslash
// that takes the byte after it as its escape.

// Returns how many backslashes `text` ends with. A long run (a name of
// backslashes cut at the reply's end) is read by the engine, not byte by
// byte.
inline std::size_t TrailingBackslashes(std::string_view text) {
  if (text.empty() || text.back() != kHostEscape) return 0;
  const std::size_t last_other = FindLastOtherByte(text, kHostEscape);
  return last_other == std::string_view::npos ? text.size() : text.size() - 1 - last_other;
}

// Returns whether a text that ends in an odd run of backslashes iff
// `odd_before` still does once `appended` follows it. Reads only the run of
// backslashes that `appended` ends with.
inline bool OddBackslashesAfter(bool odd_before, std::string_view appended) {
  const std::size_t run = TrailingBackslashes(appended);
  const bool odd_run = run % 2 == 1;
  return run == appended.size() ? odd_before != odd_run : odd_run;
}

// Bytes of the host's reply buffer, the terminating NUL included.
inline constexpr std::size_t kReplyCapacity = host_abi::kReplyCapacity;

// A piece of ReplyWriter::AppendPieces to be written in its host-safe form.
struct HostSafe {
  std::string_view text;
};

namespace reply_pieces {

// Where a writing of pieces stands: kept in the caller's registers while it
// writes them.
struct Place {
  char* end;
  bool odd_backslashes;
};

// Writes the whole units of `text` that fit before `limit` at `place`: the
// cut of a text that does not fit. Out of line, as cuts are rare.
// REQUIRES: `text` is longer than the room before `limit`.
[[gnu::noinline]] inline Place WriteWholeUnits(std::string_view text, Place place,
                                               const char* limit) {
  const auto room = static_cast<std::size_t>(limit - place.end);
  // The run of backslashes that the cut at `room` ends: an odd one loses
  // its last, whose pair would be split, and leaves an even one, which
  // ends the written text in an odd run only where it is all of the kept
  // bytes and the text before ended in one.
  const std::size_t run = TrailingBackslashes(std::string_view(text.data(), room));
  const std::size_t kept = run % 2 == 1 ? room - 1 : room;
  std::memcpy(place.end, text.data(), kept);
  return {place.end + kept, run == room && place.odd_backslashes};
}

// Each Put writes one piece at `place` by the cutting rule and returns true
// iff all of it was written.
[[gnu::always_inline]] inline bool Put(char c, Place& place, const char* limit) {
  if (place.end == limit) return false;
  *place.end++ = c;
  place.odd_backslashes = c == kHostEscape && !place.odd_backslashes;
  return true;
}

[[gnu::always_inline]] inline bool Put(std::string_view text, Place& place, const char* limit) {
  if (text.size() > static_cast<std::size_t>(limit - place.end)) {
    place = WriteWholeUnits(text, place, limit);
    return false;
  }
  if (text.empty()) return true;
  CopyBytes(place.end, text.data(), text.size());
  place.end += text.size();
  place.odd_backslashes = OddBackslashesAfter(place.odd_backslashes, text);
  return true;
}

[[gnu::always_inline]] inline bool Put(HostSafe piece, Place& place, const char* limit) {
  if (place.odd_backslashes && StartsWithHostEscape(piece.text) &&
      !Put(kHostEscape, place, limit)) {
    return false;
  }
  char* const before = place.end;
  const bool complete = WriteHostSafe(piece.text, place.end, limit);
  // Whole units of the form end in an even run: a backslash of the text is
  // written as a pair, and a lone one before them was partnered.
  if (place.end != before) place.odd_backslashes = false;
  return complete;
}

}  // namespace reply_pieces

class ReplyWriter {
 public:
  // Writes nothing yet. REQUIRES: `reply` holds the empty text and has room
  // for `capacity` bytes, capacity >= 1.
  explicit ReplyWriter(char* reply, std::size_t capacity = kReplyCapacity)
      : reply_(reply), end_(reply), limit_(reply + capacity - 1) {}

  ReplyWriter(const ReplyWriter&) = delete;
  ReplyWriter& operator=(const ReplyWriter&) = delete;

  // Appends `pieces` in their order, each a char or a text to append as it
  // is, or a HostSafe text to append in its host-safe form
  // (host_plugin/host_text_rule.h: every { } ; @ \ in it and a '/' after
  // its leading white space are preceded by a backslash, each CR and LF is
  // written as a space; each escape pair is one unit, and a trailing
  // backslash of what is already written is partnered as above). Cut by
  // the rule above: the first piece that does not fit is cut, and the rest
  // are dropped. Returns true iff all of them were written. Inline, and
  // with the writer's place in locals while the pieces are written: replies
  // are written in many short pieces.
  template <typename... Pieces>
  bool AppendPieces(const Pieces&... pieces) {
    reply_pieces::Place place = {end_, odd_backslashes_};
    const bool complete = (reply_pieces::Put(pieces, place, limit_) && ...);
    if (place.end != end_) {
      *place.end = '\0';
      end_ = place.end;
    }
    odd_backslashes_ = place.odd_backslashes;
    if (!complete) BecomeFull();
    return complete;
  }

  bool Append(std::string_view text) { return AppendPieces(text); }
  bool Append(char c) { return AppendPieces(c); }
  // It writes at most the form's bytes and kMostPairingBytes more.
  bool AppendHostSafe(std::string_view text) { return AppendPieces(HostSafe{text}); }

  // The most bytes that AppendHostSafe writes beyond the text's form: the
  // backslash that partners a trailing one.
  static constexpr std::size_t kMostPairingBytes = 1;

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
  std::string_view text() const { return std::string_view(reply_, size()); }
  std::size_t size() const { return static_cast<std::size_t>(end_ - reply_); }
  bool empty() const { return end_ == reply_; }
  // True once a unit has been dropped.
  bool full() const { return full_; }
  // True iff the text ends in an odd run of backslashes, whose last one a
  // host-safe text that begins with an escape pair is partnered with. Kept
  // as the text is written, so it costs no read of the text.
  bool ends_in_odd_backslashes() const { return odd_backslashes_; }
  // Bytes that can still be written before the terminating NUL; none once
  // full.
  std::size_t room() const { return static_cast<std::size_t>(limit_ - end_); }
  // REQUIRES: index < size().
  char operator[](std::size_t index) const { return reply_[index]; }

 private:
  // Drops every later unit: no room is left.
  void BecomeFull() {
    full_ = true;
    limit_ = end_;
  }

  char* reply_;
  char* end_;    // where the next byte goes: the NUL's place
  char* limit_;  // the last place of the NUL; end_ once full
  bool full_ = false;
  bool odd_backslashes_ = false;
};

}  // namespace host_plugin

#endif  // HOST_PLUGIN_REPLY_WRITER_H_
