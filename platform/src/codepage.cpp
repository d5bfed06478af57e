#include "karavel/platform/codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace karavel {
namespace {

// Complete decode and encode tables of one code page, read once from the C library's iconv.
struct PageTables {
  std::array<bool, 256> lead{};
  std::array<char16_t, 256> single{};        // 0 where the byte is no character on its own
  std::array<char16_t, 65536> pair{};        // lead << 8 | trail; 0 where invalid
  std::array<std::uint16_t, 65536> encode{}; // 0 unmappable; < 0x100 one byte; else lead << 8 | trail
  std::array<bool, 65536> encodable{};       // tells U+0000 -> 0x00 apart from "unmappable"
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

 private:
  iconv_t cd_;
};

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

std::unique_ptr<PageTables> BuildTables(CodePage page) {
  auto t = std::make_unique<PageTables>();
  Converter decoder("UTF-16LE", IconvName(page));
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    int error = 0;
    char16_t c = DecodeOne(decoder, &byte, 1, &error);
    if (error == EINVAL) {
      t->lead[b] = true;
      for (int trail = 0x40; trail < 256; ++trail) {
        char two[2] = {byte, static_cast<char>(trail)};
        t->pair[b << 8 | trail] = DecodeOne(decoder, two, 2, &error);
      }
    } else if (error == 0) {
      t->single[b] = c;
    }
  }
  Converter encoder(IconvName(page), "UTF-16LE");
  for (unsigned c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8];
    long len = encoder.Run(in, 2, out, sizeof out);
    if (len == 1) {
      t->encode[c] = static_cast<unsigned char>(out[0]);
      t->encodable[c] = true;
    } else if (len == 2) {
      t->encode[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                static_cast<unsigned char>(out[1]));
      t->encodable[c] = true;
    }
  }
  return t;
}

const PageTables& TablesFor(CodePage page) {
  static std::once_flag once[3];
  static std::unique_ptr<PageTables> tables[3];
  int index = page == CodePage::ShiftJis ? 0 : page == CodePage::Gbk ? 1 : 2;
  std::call_once(once[index], [&] { tables[index] = BuildTables(page); });
  return *tables[index];
}

}  // namespace

bool IsLeadByte(CodePage page, unsigned char byte) { return TablesFor(page).lead[byte]; }

std::u16string ToUtf16(CodePage page, std::string_view bytes) {
  const PageTables& t = TablesFor(page);
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (t.lead[b]) {
      char16_t c = 0;
      if (i + 1 < bytes.size()) c = t.pair[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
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
  const PageTables& t = TablesFor(page);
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
