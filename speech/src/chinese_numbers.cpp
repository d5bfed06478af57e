// Number reading and digit grouping.
#include "karavel/speech/chinese_numbers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "karavel/speech/gb_literals.h"

namespace karavel::speech {
namespace {

constexpr std::size_t kCharBytes = 2;

// The index counts characters, not bytes, and is not checked against the text's size.
const std::uint8_t* CharAt(const GbText& text, std::size_t index) {
  return reinterpret_cast<const std::uint8_t*>(text.bytes) + index * kCharBytes;
}

bool SameChar(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }

// The index of the character in a GB text of two-byte characters, or -1.
int IndexIn(const GbText& text, const std::uint8_t* character) {
  for (std::size_t i = 0; i * kCharBytes < text.size; ++i) {
    if (SameChar(CharAt(text, i), character)) return static_cast<int>(i);
  }
  return -1;
}

// Writes characters behind a cursor; the callers have checked the room beforehand.
struct Writer {
  // The writer moves its own copy of the cursor, so functions that report progress must store `at`
  // back themselves.
  std::uint8_t* at;
  std::size_t written = 0;
  void Put(const std::uint8_t* character) {
    at[0] = character[0];
    at[1] = character[1];
    at += kCharBytes;
    written += kCharBytes;
  }
  void Digit(std::uint8_t value) { Put(CharAt(gb::kDigitNames, value)); }
};

// A place less one is the index into kNumberUnits: tens 0, hundreds 1, thousands 2. Units have no
// name there and must be skipped.
enum Place { kUnits = 0, kTens = 1, kHundreds = 2, kThousands = 3 };

// The value of an ASCII or GB digit byte. Only damaged reading rules hand anything else to the
// readers: it reads as 0, so it never reaches past the ten digit names.
std::uint8_t DigitOf(std::uint8_t byte) {
  // The low four bits are the value for '7' (37 hex) as well as for a second GB byte B7. A '.'
  // comes out as 0, so WriteDigits has to test the raw byte.
  const std::uint8_t value = byte & 0x0F;
  return value <= 9 ? value : 0;
}

// Reads groups of four from the left, each closed by its group unit. 10203 splits into 1 and 0203
// and becomes 一万零两百零三.
void WriteInteger(const std::uint8_t* digits, std::size_t count, Writer& out) {
  std::size_t start = 0;
  while (start < count && DigitOf(digits[start]) == 0) ++start;
  if (count == 0) return;
  if (start == count) {
    out.Digit(0);
    return;
  }
  const std::size_t n = count - start;
  const std::uint8_t* d = digits + start;
  bool pendingZero = false;
  std::size_t pos = 0;
  // The short group comes first, so what remains after any group is a multiple of four. The choice
  // between 万 and 亿 below rests on that.
  std::size_t group = n % 4 == 0 ? 4 : n % 4;
  while (pos < n) {
    bool seenNonzero = false;
    bool zeros = false;
    bool allZero = true;
    std::size_t j = 0;
    if (pos == 0 && group == 2 && DigitOf(d[0]) == 1) {
      out.Put(CharAt(gb::kNumberUnits, 0));  // 十, not 一十
      seenNonzero = true;
      allZero = false;
      j = 1;
      if (DigitOf(d[1]) == 2) {
        out.Digit(2);
        j = 2;
      }
    }
    for (; j < group; ++j) {
      const std::uint8_t value = DigitOf(d[pos + j]);
      const std::size_t place = group - 1 - j;
      if (value == 0) {
        zeros = true;
        continue;
      }
      // A run of zeros is spoken once, and only when a nonzero digit follows. `pendingZero`
      // carries the run across a group border: 100050 gives 十万零五十, while the zeros ending 150000
      // stay silent.
      if (zeros || pendingZero) out.Digit(0);
      zeros = pendingZero = false;
      const bool lastDigit = pos + j == n - 1;
      // 两 is used for a 2 that leads its group, except in the tens place or as the number's last
      // digit: 2000 is 两千 and 20000 两万, but 20 is 二十, and 202 ends in 二.
      if (value == 2 && !seenNonzero && place != kTens && !lastDigit) {
        out.Put(CharAt(gb::kLiangDigit, 0));
      } else {
        out.Digit(value);
      }
      seenNonzero = true;
      allZero = false;
      if (place != kUnits) out.Put(CharAt(gb::kNumberUnits, place - 1));
    }
    if (zeros) pendingZero = true;
    pos += group;
    const std::size_t remaining = n - pos;
    if (remaining > 0) {
      // With 4 or 12 digits left the unit is 万, dropped if the whole group was zero; with 8 or 16
      // left it is 亿 and is kept. 100000000 is thus 一亿 with no 万 behind it.
      if (remaining & 4) {
        if (!allZero) out.Put(CharAt(gb::kGroupUnits, 0));  // 万
      } else {
        out.Put(CharAt(gb::kGroupUnits, 1));  // 亿
      }
    }
    group = 4;
  }
}

void WriteDigits(const std::uint8_t* digits, std::size_t count, Writer& out, bool yaoForOne) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t value = DigitOf(digits[i]);
    if (digits[i] == '.') {
      out.Put(CharAt(gb::kNumberPoint, 0));
    } else if (value == 1 && yaoForOne) {
      out.Put(CharAt(gb::kYaoDigit, 0));
    } else {
      out.Digit(value);
    }
  }
}

// The digit value of a GB digit text character (幺 1, 两 2), or -1.
int DigitValue(const std::uint8_t* character) {
  if (SameChar(character, CharAt(gb::kYaoDigit, 0))) return 1;
  if (SameChar(character, CharAt(gb::kLiangDigit, 0))) return 2;
  return IndexIn(gb::kDigitNames, character);
}

struct PhonePrefix {
  std::string_view alternatives;  // ";"-separated
  std::uint8_t size;              // of the first group
};
// The first matching row wins, so order matters: "0" matches every area code and has to stay below
// the longer prefixes that begin with 0.
constexpr PhonePrefix kPhonePrefixes[] = {
    {"13", 3}, {"013", 4}, {"010;02", 3}, {"0755;0512;0571;0577;0574;0898", 4},
    {"0828;0829;084;086;080;098", 5}, {"0", 4}, {"168", 3}, {"126;127;128;129", 3}, {"19", 3},
};

bool StartsWithAlternative(std::string_view digits, std::string_view alternatives) {
  while (!alternatives.empty()) {
    const std::size_t end = alternatives.find(';');
    // For the last alternative `end` is npos, and substr then takes all that is left.
    if (digits.starts_with(alternatives.substr(0, end))) return true;
    if (end == std::string_view::npos) break;
    alternatives.remove_prefix(end + 1);
  }
  return false;
}

// Groups of 4 (3 where a rest of 5 would remain), the rest's groups before the group taken.
struct GroupList {
  std::uint8_t* sizes;
  std::size_t capacity;
  std::size_t count = 0;
  void Add(std::size_t size) {
    // Groups beyond the capacity are dropped without notice, so the count never exceeds the
    // caller's array.
    if (count < capacity) sizes[count++] = static_cast<std::uint8_t>(size);
  }
};

void SplitRemainder(std::size_t d, GroupList& groups) {
  // Each step takes 3 or 4 digits, so the walk ends; it is a loop over the groups taken.
  std::uint8_t taken[64];
  std::size_t count = 0;
  while (d > 5 && count < sizeof taken) {
    // Groups are taken from the end of the number, then added in reverse. Nine digits take 3 to
    // avoid leaving 5, then 4, and 2 remain: the result is 2, 4, 3.
    const std::size_t first = d - 4 == 5 ? 3 : 4;
    taken[count++] = static_cast<std::uint8_t>(first);
    d -= first;
  }
  if (d == 5) {
    groups.Add(2);
    groups.Add(3);
  } else if (d > 0) {
    groups.Add(d);
  }
  while (count > 0) groups.Add(taken[--count]);
}

}  // namespace

// `capacity` is the room in bytes on entry and the bytes written on success. Returns -1 for
// success and 0, with nothing written, when the room is short.
int ReadDigits(const std::uint8_t* digits, std::size_t count, std::uint8_t* out, std::size_t* capacity,
               bool yaoForOne) {
  if (*capacity < kCharBytes * count) return 0;
  Writer writer{out};
  WriteDigits(digits, count, writer, yaoForOne);
  *capacity = writer.written;
  return -1;
}

bool ReadInteger(const std::uint8_t* digits, std::size_t count, std::uint8_t** cursor, std::size_t capacity,
                 std::size_t* written) {
  // Four bytes per digit cover a name and a unit. A units digit has no unit of its own, which
  // leaves space for 万 or 亿.
  if (capacity < 4 * count) return false;
  Writer writer{*cursor};
  WriteInteger(digits, count, writer);
  *cursor = writer.at;
  *written += writer.written;
  return true;
}

// Reads the whole part as a number and the fraction digit by digit: 3.14 is 三点一四. A missing whole
// part is read as 零, a trailing point is dropped, and a lone point is read as 点. Returns -1 on
// success and 0 for lack of room.
int ReadDecimal(const std::uint8_t* digits, std::size_t count, std::uint8_t** cursor, std::size_t capacity) {
  if (capacity < 4 * count) return 0;
  Writer writer{*cursor};
  const std::uint8_t* point = static_cast<const std::uint8_t*>(std::memchr(digits, '.', count));
  if (point == nullptr) {
    WriteInteger(digits, count, writer);
  } else if (count == 1) {
    writer.Put(CharAt(gb::kNumberPoint, 0));
  } else if (point == digits + count - 1) {
    WriteInteger(digits, count - 1, writer);
  } else {
    if (point == digits) {
      writer.Digit(0);
    } else {
      WriteInteger(digits, static_cast<std::size_t>(point - digits), writer);
    }
    writer.Put(CharAt(gb::kNumberPoint, 0));
    WriteDigits(point + 1, static_cast<std::size_t>(digits + count - point - 1), writer, false);
  }
  *cursor = writer.at;
  return -1;
}

bool IsDigitName(const std::uint8_t* character) {
  // 两 is not among the ten digit names and needs its own test. 幺 is not accepted here, though
  // DigitValue does take it.
  return IndexIn(gb::kDigitNames, character) >= 0 || SameChar(character, CharAt(gb::kLiangDigit, 0));
}

bool IsNumberUnit(const std::uint8_t* character) {
  return IndexIn(gb::kNumberUnits, character) >= 0 || IsGroupUnit(character) ||
         SameChar(character, CharAt(gb::kNumberPoint, 0));
}

bool IsGroupUnit(const std::uint8_t* character) { return IndexIn(gb::kGroupUnits, character) >= 0; }

// Splits a spoken digit string into group sizes and returns how many there are. Eleven digits
// starting with 13 give 3, 4, 4; eleven starting with 0755 give 4, 3, 4.
std::size_t GroupDigits(const std::uint8_t* text, std::size_t bytes, std::uint8_t* sizes, std::size_t capacity) {
  const std::size_t d = bytes / kCharBytes;
  GroupList groups{sizes, capacity};
  std::size_t rest = d;
  // Seven digits or fewer skip the prefix table and are split by length alone.
  if (d > 7) {
    char digits[8] = {};  // longer than any prefix
    const std::size_t compared = std::min(d, sizeof digits);
    for (std::size_t i = 0; i < compared; ++i) {
      const int value = DigitValue(text + i * kCharBytes);
      // A character that is no digit becomes '?', which no prefix contains, so it can't produce a
      // false match.
      digits[i] = value < 0 ? '?' : static_cast<char>('0' + value);
    }
    for (const PhonePrefix& prefix : kPhonePrefixes) {
      if (!StartsWithAlternative(std::string_view(digits, compared), prefix.alternatives)) continue;
      if (prefix.size == 5 || prefix.size == 6) {
        // A five-digit area code is not one group but is split into 2 and 3.
        groups.Add(prefix.size == 5 ? 2 : 3);
        groups.Add(3);
      } else {
        groups.Add(prefix.size);
      }
      rest = d - prefix.size;
      break;
    }
  }
  // The prefix groups are already in the list, so the remainder must be added after them to keep
  // reading order.
  SplitRemainder(rest, groups);
  return groups.count;
}

}  // namespace karavel::speech
