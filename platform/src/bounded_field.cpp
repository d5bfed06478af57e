#include "karavel/platform/bounded_field.h"

#include <cstring>

namespace karavel {

namespace {

// The walk of WholeCharPrefix for one byte code, its lead test known at compile time (the fields
// of every analysed word pass through here).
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

}  // namespace

std::size_t WholeCharPrefix(ByteCode code, std::string_view text, std::size_t limit) {
  return code == ByteCode::Gb2312 ? WholeCharPrefixOf<ByteCode::Gb2312>(text, limit)
                                  : WholeCharPrefixOf<ByteCode::ShiftJis>(text, limit);
}

namespace {

FieldWrite WriteAt(char* field, std::size_t size, std::size_t start, std::string_view text,
                   ByteCode code) {
  std::size_t room = size - 1 - start;
  std::size_t take = WholeCharPrefix(code, text, room);
  if (take > 0) std::memcpy(field + start, text.data(), take);  // an empty view may have no data
  field[start + take] = '\0';
  return {start + take, take < text.size()};
}

std::size_t WholeUnitPrefix(std::u16string_view text, std::size_t limit) {
  std::size_t take = text.size() < limit ? text.size() : limit;
  if (take > 0 && take < text.size()) {
    char16_t last = text[take - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --take;  // keep the pair together
  }
  return take;
}

FieldWrite WriteAt(char16_t* field, std::size_t size, std::size_t start, std::u16string_view text) {
  std::size_t take = WholeUnitPrefix(text, size - 1 - start);
  if (take > 0) std::memcpy(field + start, text.data(), take * sizeof(char16_t));
  field[start + take] = u'\0';
  return {start + take, take < text.size()};
}

}  // namespace

FieldWrite BoundedCopy(char* field, std::size_t size, std::string_view text, ByteCode code) {
  if (size == 0) return {0, !text.empty()};
  return WriteAt(field, size, 0, text, code);
}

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
  return WriteAt(field, size, used, text, code);
}

FieldWrite BoundedCopy(char16_t* field, std::size_t size, std::u16string_view text) {
  if (size == 0) return {0, !text.empty()};
  return WriteAt(field, size, 0, text);
}

FieldWrite BoundedAppend(char16_t* field, std::size_t size, std::u16string_view text) {
  if (size == 0) return {0, !text.empty()};
  std::size_t used = 0;
  while (used < size && field[used] != u'\0') ++used;
  if (used == size) {
    std::size_t keep = WholeUnitPrefix(std::u16string_view(field, size), size - 1);
    field[keep] = u'\0';
    return {keep, true};
  }
  return WriteAt(field, size, used, text);
}

}  // namespace karavel
