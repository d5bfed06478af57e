/*
 * Writes text into fixed-size fields, cutting it at a character boundary and ending it with a NUL.
 * An append first finds the old text's end, then shares the copy's write step. The result gives
 * the length now in the field and whether anything was lost; a field of size 0 is left untouched.
 */
#include "karavel/platform/bounded_field.h"

#include <cstring>

namespace karavel {

namespace {

std::size_t WholeUnitPrefix(std::u16string_view text, std::size_t limit) {
  std::size_t take = text.size() < limit ? text.size() : limit;
  if (take > 0 && take < text.size()) {
    char16_t last = text[take - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --take;  // keep the pair together
  }
  return take;
}

// Needs start < size, or the unsigned room would wrap. Size 8, start 5 and "wxyz" leave room for
// 2: "wx", a NUL at 7, result {7, true}.
FieldWrite WriteAt(char16_t* field, std::size_t size, std::size_t start, std::u16string_view text) {
  std::size_t take = WholeUnitPrefix(text, size - 1 - start);
  if (take > 0) std::memcpy(field + start, text.data(), take * sizeof(char16_t));
  field[start + take] = u'\0';
  return {start + take, take < text.size()};
}

}  // namespace

FieldWrite BoundedAppend(char* field, std::size_t size, std::string_view text, ByteCode code) {
  if (size == 0) return {0, !text.empty()};
  const void* end = std::memchr(field, '\0', size);
  if (end == nullptr) {
    // An unterminated field is treated as full: terminate it on a character boundary.
    std::size_t keep = WholeCharPrefix(code, std::string_view(field, size), size - 1);
    field[keep] = '\0';
    return {keep, true};
  }
  std::size_t used = static_cast<const char*>(end) - field;
  return bounded_field_detail::WriteAt(field, size, used, text, code);
}

FieldWrite BoundedCopy(char16_t* field, std::size_t size, std::u16string_view text) {
  if (size == 0) return {0, !text.empty()};
  return WriteAt(field, size, 0, text);
}

FieldWrite BoundedAppend(char16_t* field, std::size_t size, std::u16string_view text) {
  if (size == 0) return {0, !text.empty()};
  std::size_t used = 0;
  while (used < size && field[used] != u'\0') ++used;
  // No NUL found: "abcd" in a field of 4 becomes "abc", nothing is appended, and the result is {3,
  // true} even for empty text.
  if (used == size) {
    std::size_t keep = WholeUnitPrefix(std::u16string_view(field, size), size - 1);
    field[keep] = u'\0';
    return {keep, true};
  }
  return WriteAt(field, size, used, text);
}

}  // namespace karavel
