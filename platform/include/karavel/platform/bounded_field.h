#pragma once
// The one way to write a fixed-width text field: a bounded copy and a bounded append that never
// split a two-byte character, always terminate, and tell the caller when text was cut.
#include <cstddef>
#include <string_view>

namespace karavel {

// Lead-byte rules of the byte codes kept in fixed fields. QX code lives in the Shift-JIS byte
// space, so it uses the Shift-JIS rule.
enum class ByteCode { ShiftJis, Qx = ShiftJis, Gb2312 };

struct FieldWrite {
  std::size_t length = 0;   // bytes (or code units) now in the field, terminator excluded
  bool truncated = false;   // some of the text did not fit
};

inline bool IsDoubleByteLead(ByteCode code, unsigned char byte) {
  if (code == ByteCode::Gb2312) return byte >= 0xA1 && byte <= 0xFE;
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace bounded_field_detail {

// The walk of WholeCharPrefix for one byte code, its lead test known at compile time.
template <ByteCode kCode>
std::size_t WholeCharPrefixOf(std::string_view text, std::size_t limit) {
  const std::size_t end = text.size() < limit ? text.size() : limit;
  std::size_t pos = 0;
  while (pos < end) {
    const bool lead = IsDoubleByteLead(kCode, static_cast<unsigned char>(text[pos]));
    // A lead byte with nothing after it is a broken character: it never enters a field.
    if (lead && pos + 2 > end) break;
    pos += lead ? 2 : 1;
  }
  return pos;
}

}  // namespace bounded_field_detail

// Longest prefix of `text` of at most `limit` bytes that ends on a character boundary. Inline, as
// are the copy and append below: the fields of every analysed word pass through them, mostly a
// few bytes long.
inline std::size_t WholeCharPrefix(ByteCode code, std::string_view text, std::size_t limit) {
  return code == ByteCode::Gb2312 ? bounded_field_detail::WholeCharPrefixOf<ByteCode::Gb2312>(text, limit)
                                  : bounded_field_detail::WholeCharPrefixOf<ByteCode::ShiftJis>(text, limit);
}

namespace bounded_field_detail {

inline FieldWrite WriteAt(char* field, std::size_t size, std::size_t start, std::string_view text, ByteCode code) {
  const std::size_t room = size - 1 - start;
  const std::size_t take = WholeCharPrefix(code, text, room);
  for (std::size_t i = 0; i < take; ++i) field[start + i] = text[i];
  field[start + take] = '\0';
  return {start + take, take < text.size()};
}

}  // namespace bounded_field_detail

// Copies `text` into field[0..size), terminator included. A field of size 0 is left alone.
inline FieldWrite BoundedCopy(char* field, std::size_t size, std::string_view text, ByteCode code) {
  if (size == 0) return {0, !text.empty()};
  return bounded_field_detail::WriteAt(field, size, 0, text, code);
}
// Appends after the field's current text (a field with no terminator counts as full).
FieldWrite BoundedAppend(char* field, std::size_t size, std::string_view text, ByteCode code);

template <std::size_t N>
FieldWrite BoundedCopy(char (&field)[N], std::string_view text, ByteCode code) {
  return BoundedCopy(field, N, text, code);
}
template <std::size_t N>
FieldWrite BoundedAppend(char (&field)[N], std::string_view text, ByteCode code) {
  return BoundedAppend(field, N, text, code);
}

// UTF-16 fields: never split a surrogate pair.
FieldWrite BoundedCopy(char16_t* field, std::size_t size, std::u16string_view text);
FieldWrite BoundedAppend(char16_t* field, std::size_t size, std::u16string_view text);

template <std::size_t N>
FieldWrite BoundedCopy(char16_t (&field)[N], std::u16string_view text) {
  return BoundedCopy(field, N, text);
}
template <std::size_t N>
FieldWrite BoundedAppend(char16_t (&field)[N], std::u16string_view text) {
  return BoundedAppend(field, N, text);
}

}  // namespace karavel
