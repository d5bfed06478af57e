/*
 * Defines the text formats the caller and the engine exchange: the command line with folder and
 * window handle, the reply of Chinese, TAB and pinyin, and zero-ended UTF-16 in a shared view.
 * Making and parsing are kept side by side, so a change to one needs the same change in its
 * partner.
 */
#include "karavel/tolvane/protocol.h"

#include <algorithm>

namespace karavel::tolvane {
namespace {

// "%d": optional blanks, an optional sign, digits; 0 when no digit follows.
std::int32_t ReadDecimal(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Checked after each digit, so value never grows far enough to overflow 64 bits.
    if (value > 0xFFFFFFFFLL) return 0;  // not a window handle
  }
  // Handles above 0x7FFFFFFF wrap to negative numbers: 4294967295 and -1 both give -1, which
  // matches the signed form MakeHandleArgument writes.
  return static_cast<std::int32_t>(negative ? -value : value);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

HandleArgument ParseHandleArgument(std::u16string_view commandLine) {
  HandleArgument argument;
  // The last marker counts, so a folder that itself contains the marker text stays whole.
  const std::size_t marker = commandLine.rfind(kHandleMarker);
  if (marker == std::u16string_view::npos) return argument;
  argument.parsed = true;
  argument.dataDirectory = std::u16string(commandLine.substr(0, marker));
  argument.callerWindow =
      static_cast<platform::WindowHandle>(ReadDecimal(commandLine.substr(marker + kHandleMarker.size())));
  return argument;
}

std::u16string MakeHandleArgument(std::u16string_view dataDirectory, platform::WindowHandle callerWindow) {
  std::u16string line(dataDirectory);
  line += kHandleMarker;
  for (char c : std::to_string(static_cast<std::int32_t>(callerWindow))) line += static_cast<char16_t>(c);
  return line;
}

// Cuts text to at most limit units without splitting a surrogate pair or a CR LF. With limit 3,
// "ab\r\n" gives 2, since the CR would lose its LF. Reading text[n] is valid because n is below
// the size here.
std::size_t WholeUnitPrefix(std::u16string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t n = limit;
  if (n > 0 && IsHighSurrogate(text[n - 1])) --n;
  if (n > 0 && text[n - 1] == u'\r' && text[n] == u'\n') --n;
  return n;
}

std::u16string ComposeReply(std::u16string_view chinese, std::u16string_view pinyin) {
  const std::size_t room = kReplyLimit - 1;  // the TAB takes one
  std::size_t chineseRoom = chinese.size();
  std::size_t pinyinRoom = pinyin.size();
  if (chinese.size() + pinyin.size() > room) {
    // A short half keeps all of itself; otherwise the room is shared evenly.
    const std::size_t half = room / 2;
    // With a room of 9, half is 4: lengths 3 and 20 get 3 and 6, 20 and 5 get 4 and 5, and 20 and
    // 20 get 4 and 5.
    if (chinese.size() <= half) {
      pinyinRoom = room - chinese.size();
    } else if (pinyin.size() <= room - half) {
      chineseRoom = room - pinyin.size();
    } else {
      chineseRoom = half;
      pinyinRoom = room - half;
    }
  }
  std::u16string reply(chinese.substr(0, WholeUnitPrefix(chinese, chineseRoom)));
  reply += u'\t';
  reply += pinyin.substr(0, WholeUnitPrefix(pinyin, pinyinRoom));
  return reply;
}

std::optional<Reply> SplitReply(std::u16string_view text) {
  // The first TAB divides, so later ones stay in the pinyin; text without a TAB is the answer to a
  // failed request.
  const std::size_t tab = text.find(u'\t');
  if (tab == std::u16string_view::npos) return std::nullopt;
  return Reply{std::u16string(text.substr(0, tab)), std::u16string(text.substr(tab + 1))};
}

std::u16string ReadMappedText(const void* view, std::size_t viewBytes, std::size_t limit) {
  const std::size_t units = std::min(viewBytes / 2, limit);
  std::u16string text;
  const auto* bytes = static_cast<const unsigned char*>(view);
  for (std::size_t i = 0; i < units; ++i) {
    // Low byte first, whatever the host's byte order: 0x34 0x12 reads as 0x1234.
    const char16_t unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();  // its pair was cut off
  return text;
}

void WriteMappedText(void* view, std::size_t viewBytes, std::u16string_view text, std::size_t limit) {
  const std::size_t capacity = viewBytes / 2;
  if (capacity == 0) return;
  // One unit is kept for the closing zero: a view of 10 bytes takes 4 units and the zero in bytes
  // 8 and 9. ReadMappedText stops there, so the tail of a longer earlier text is not read.
  const std::size_t units = WholeUnitPrefix(text, std::min(limit, capacity - 1));
  auto* bytes = static_cast<unsigned char*>(view);
  for (std::size_t i = 0; i < units; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
  }
  bytes[2 * units] = 0;
  bytes[2 * units + 1] = 0;
}

}  // namespace karavel::tolvane
