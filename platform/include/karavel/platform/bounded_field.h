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

// Longest prefix of `text` of at most `limit` bytes that ends on a character boundary.
std::size_t WholeCharPrefix(ByteCode code, std::string_view text, std::size_t limit);

// Copies `text` into field[0..size), terminator included. A field of size 0 is left alone.
FieldWrite BoundedCopy(char* field, std::size_t size, std::string_view text, ByteCode code);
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
