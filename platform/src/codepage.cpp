#include "karavel/platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace karavel {
namespace {

// Complete decode and encode tables of one code page, read from the C library's iconv.
// The large tables are taken zero-filled from the system and only the parts written are ever
// touched: a code page's lead bytes fill a few rows of the pairs, a text a few blocks of the
// encoding.
struct FreeMemory {
  void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T>
std::unique_ptr<T[], FreeMemory> ZeroFilled(std::size_t count) {
  void* p = std::calloc(count, sizeof(T));
  if (p == nullptr) throw std::bad_alloc();
  return std::unique_ptr<T[], FreeMemory>(static_cast<T*>(p));
}

struct PageTables {
  std::array<bool, 256> lead{};
  std::array<char16_t, 256> single{};  // 0 where the byte is no character on its own
  std::unique_ptr<char16_t[], FreeMemory> pair = ZeroFilled<char16_t>(65536);  // lead << 8 | trail; 0 where invalid
  // 0 unmappable; < 0x100 one byte; else lead << 8 | trail
  std::unique_ptr<std::uint16_t[], FreeMemory> encode = ZeroFilled<std::uint16_t>(65536);
  std::unique_ptr<bool[], FreeMemory> encodable = ZeroFilled<bool>(65536);  // tells U+0000 -> 0x00 apart from "unmappable"
  CodePage page = CodePage::ShiftJis;
  // Which blocks of 256 characters the two encoding tables hold yet.
  std::array<std::atomic<bool>, 256> encodeBlockReady{};
  std::array<std::once_flag, 256> encodeBlockOnce;
  // Which lead bytes' pairs the decoding table holds yet.
  std::array<std::atomic<bool>, 256> pairRowReady{};
  std::array<std::once_flag, 256> pairRowOnce;
};

const char* IconvName(CodePage page) {
  switch (page) {
    case CodePage::ShiftJis: return "CP932";
    case CodePage::Gbk: return "CP936";
    case CodePage::Big5: return "CP950";
  }
  return "";
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("code page not available: ") + from + " -> " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of `in`; returns the output length, or -1 with errno on failure.
  long Run(const char* in, std::size_t inSize, char* out, std::size_t outSize) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char* dst = out;
    std::size_t left = inSize, room = outSize;
    if (iconv(cd_, &src, &left, &dst, &room) == static_cast<std::size_t>(-1)) return -1;
    if (iconv(cd_, nullptr, nullptr, &dst, &room) == static_cast<std::size_t>(-1)) return -1;
    return static_cast<long>(dst - out);
  }

  // Converts as much of `in` as it can in one call from the initial state: `src` is left where
  // it stopped and `dst` after what it wrote; returns 0 or the errno of the stop.
  int RunOn(const char*& src, std::size_t left, char* out, std::size_t outSize, char*& dst) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(src);
    dst = out;
    std::size_t room = outSize;
    const bool failed = iconv(cd_, &from, &left, &dst, &room) == static_cast<std::size_t>(-1);
    const int error = failed ? errno : 0;
    src = from;
    return error;
  }

 private:
  iconv_t cd_;
};

// Converts many pieces of one length each, every piece followed in `in` by a separator the code
// page writes as `outSeparator` (a NUL): one call converts many of them, where a call per piece
// costs far more than the conversion. Gives each piece's output, without its separator, to
// take(piece, bytes, size), or, when its conversion fails, what one conversion of it alone
// gives, through single(piece). A converter that skips what it cannot convert (`skips`) gives a
// refused piece as an empty output. The code pages are stateless, so a piece converts the same in
// a row as alone; where the output cannot be told apart by its separators (a piece whose output
// holds one), every piece left is converted alone.
constexpr std::size_t kPiecesAtOnce = 256;  // a block of characters, or a lead byte's pairs

template <typename Take, typename Single>
void ConvertPieces(Converter& conv, bool skips, const std::string& in, std::size_t stride,
                   std::string_view outSeparator, Take take, Single single) {
  const std::size_t count = in.size() / stride;
  // Room for every piece at twice its length (a piece that needs more stops the call: E2BIG).
  char out[2 * kPiecesAtOnce * 4];
  std::size_t piece = 0;
  while (piece < count) {
    const char* start = in.data() + piece * stride;
    const char* src = start;
    char* dst = nullptr;
    const int error = conv.RunOn(src, (count - piece) * stride, out, sizeof out, dst);
    // Split what was written at the separators; only whole pieces count.
    const std::size_t whole = static_cast<std::size_t>(src - start) / stride;
    std::size_t done = 0;
    std::string_view written(out, static_cast<std::size_t>(dst - out));
    bool split = true;
    while (!written.empty()) {
      const std::size_t at = written.find(outSeparator);
      if (at == std::string_view::npos) break;  // the piece after the last whole one
      if (done == whole || at % outSeparator.size() != 0) {
        split = false;
        break;
      }
      take(piece + done, written.data(), at);
      written.remove_prefix(at + outSeparator.size());
      ++done;
    }
    if (!split || done != whole || (error != 0 && error != EILSEQ && error != E2BIG)) {
      for (std::size_t p = piece + done; p < count; ++p) single(p);
      return;
    }
    piece += done;
    if (error == EILSEQ && (!skips || done == 0)) single(piece++);
  }
}

char16_t DecodeOne(Converter& conv, const char* bytes, std::size_t n, int* error) {
  char out[8];
  long len = conv.Run(bytes, n, out, sizeof out);
  if (len < 0) {
    *error = errno;
    return 0;
  }
  *error = 0;
  if (len != 2) return 0;  // outside the BMP or several characters: not a device character
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                               static_cast<unsigned char>(out[1]) << 8);
}

void SetEncoding(PageTables& t, unsigned c, const char* out, long len) {
  if (len == 1) {
    t.encode[c] = static_cast<unsigned char>(out[0]);
    t.encodable[c] = true;
  } else if (len == 2) {
    t.encode[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                              static_cast<unsigned char>(out[1]));
    t.encodable[c] = true;
  }
}

// Every pair of a lead byte and a trail byte from 0x40 on; a pair that is no single character of
// the BMP stays 0.
void DecodePairs(Converter& decoder, PageTables& t, int lead) {
  constexpr int kFirstTrail = 0x40;
  std::string in;
  for (int trail = kFirstTrail; trail < 256; ++trail) {
    in += static_cast<char>(lead);
    in += static_cast<char>(trail);
    in += '\0';
  }
  auto pair = [&](std::size_t piece) -> char16_t& { return t.pair[lead << 8 | (kFirstTrail + static_cast<int>(piece))]; };
  ConvertPieces(
      decoder, false, in, 3, std::string_view("\0\0", 2),
      [&](std::size_t piece, const char* out, std::size_t size) {
        pair(piece) = size != 2 ? 0
                                : static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                        static_cast<unsigned char>(out[1]) << 8);
      },
      [&](std::size_t piece) {
        int error = 0;
        pair(piece) = DecodeOne(decoder, in.data() + piece * 3, 2, &error);
      });
}

// The characters of one block of 256 (U+xx00 to U+xxFF) but the surrogates and U+0000, which is
// the separator (and converted alone).
void EncodeBlock(CodePage page, PageTables& t, unsigned block) {
  Converter encoder(IconvName(page), "UTF-16LE");
  // Most of the BMP has no character in a code page: a converter that skips them goes on past
  // each, where one that stops would be called again for every one.
  Converter skipping((std::string(IconvName(page)) + "//IGNORE").c_str(), "UTF-16LE");
  auto single = [&](unsigned c) {
    char one[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8];
    SetEncoding(t, c, out, encoder.Run(one, 2, out, sizeof out));
  };
  const unsigned first = block == 0 ? 1 : block << 8;
  const unsigned end = (block + 1) << 8;
  if (block == 0) single(0);
  if (first >= 0xD800 && first < 0xE000) return;
  std::string in(4 * (end - first), '\0');
  for (unsigned c = first; c < end; ++c) {
    in[4 * (c - first)] = static_cast<char>(c & 0xFF);
    in[4 * (c - first) + 1] = static_cast<char>(c >> 8);
  }
  ConvertPieces(
      skipping, true, in, 4, std::string_view("\0", 1),
      [&](std::size_t piece, const char* out, std::size_t size) {
        SetEncoding(t, first + static_cast<unsigned>(piece), out, static_cast<long>(size));
      },
      [&](std::size_t piece) { single(first + static_cast<unsigned>(piece)); });
}

// The single bytes and the lead bytes come from iconv at once; the pairs of a lead byte in one
// batch when a text first holds one, and the encoding table a block of 256 characters at a time
// when a text first needs one (a text uses a few of each; filling all of them would take a
// noticeable part of a program's start, and every program and library with these tables fills
// its own).
std::unique_ptr<PageTables> BuildTables(CodePage page) {
  auto t = std::make_unique<PageTables>();
  t->page = page;
  Converter decoder("UTF-16LE", IconvName(page));
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    int error = 0;
    char16_t c = DecodeOne(decoder, &byte, 1, &error);
    if (error == EINVAL) {
      t->lead[b] = true;
    } else if (error == 0) {
      t->single[b] = c;
    }
  }
  return t;
}

PageTables& TablesFor(CodePage page) {
  static std::once_flag once[3];
  static std::unique_ptr<PageTables> tables[3];
  int index = page == CodePage::ShiftJis ? 0 : page == CodePage::Gbk ? 1 : 2;
  std::call_once(once[index], [&] { tables[index] = BuildTables(page); });
  return *tables[index];
}

// The tables with the pairs of lead byte `lead` filled in.
const PageTables& DecodingOf(PageTables& t, unsigned char lead) {
  if (!t.pairRowReady[lead].load(std::memory_order_acquire)) {
    std::call_once(t.pairRowOnce[lead], [&] {
      Converter decoder("UTF-16LE", IconvName(t.page));
      DecodePairs(decoder, t, lead);
      t.pairRowReady[lead].store(true, std::memory_order_release);
    });
  }
  return t;
}

// The tables with the encoding of character c's block filled in.
const PageTables& EncodingOf(PageTables& t, char16_t c) {
  const unsigned block = static_cast<unsigned>(c) >> 8;
  if (!t.encodeBlockReady[block].load(std::memory_order_acquire)) {
    std::call_once(t.encodeBlockOnce[block], [&] {
      EncodeBlock(t.page, t, block);
      t.encodeBlockReady[block].store(true, std::memory_order_release);
    });
  }
  return t;
}

}  // namespace

bool IsLeadByte(CodePage page, unsigned char byte) { return TablesFor(page).lead[byte]; }

std::u16string ToUtf16(CodePage page, std::string_view bytes) {
  PageTables& t = TablesFor(page);
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (t.lead[b]) {
      char16_t c = 0;
      if (i + 1 < bytes.size()) c = DecodingOf(t, b).pair[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
      if (c != 0) {
        out.push_back(c);
        ++i;
      } else {
        out.push_back(kDefaultChar);  // keep the next byte: it may be a character of its own
      }
    } else if (b == 0 || t.single[b] != 0) {
      out.push_back(t.single[b]);
    } else {
      out.push_back(kDefaultChar);
    }
  }
  return out;
}

std::string FromUtf16(CodePage page, std::u16string_view text) {
  PageTables& tables = TablesFor(page);
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;  // one character outside the BMP: one default character
      out.push_back(static_cast<char>(kDefaultChar));
      continue;
    }
    const PageTables& t = EncodingOf(tables, c);
    if (!t.encodable[c]) {
      out.push_back(static_cast<char>(kDefaultChar));
      continue;
    }
    std::uint16_t code = t.encode[c];
    if (code >= 0x100) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // Bytes that follow the lead byte, or -1 for a byte that cannot start a character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c >> 6) != 2) ok = false;
      else cp = cp << 6 | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | cp >> 18));
      out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace karavel
