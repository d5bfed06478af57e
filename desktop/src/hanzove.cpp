// The exports of libhanzove.so and its load-time binding of the tables.
#include "karavel/desktop/hanzove.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "hanzi_script.h"
#include "karavel/platform/codepage.h"

namespace karavel::desktop {
namespace {

// The longest start of `bytes` of at most `limit` bytes that ends between two characters.
std::size_t WholeCharacters(CodePage page, std::string_view bytes, std::size_t limit) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t width = IsLeadByte(page, static_cast<unsigned char>(bytes[at])) ? 2 : 1;
    if (at + width > limit || at + width > bytes.size()) break;
    at += width;
  }
  return at;
}

// Code page text through UTF-16 and back, written over the caller's text: never more than its
// starting length plus the terminator. Without tables, or without memory for the working copy,
// the text stays as it is.
void ConvertCodePageText(char* text, CodePage from, CodePage to, unsigned direction) {
  if (text == nullptr || !LoadedTables().For(DirectionOf(direction)).Loaded()) return;
  try {
    const std::size_t length = std::strlen(text);
    std::u16string wide = ToUtf16(from, std::string_view(text, length));
    ConvertHanziScript(LoadedTables(), wide.data(), direction);
    const std::string converted = FromUtf16(to, wide);
    const std::size_t keep = WholeCharacters(to, converted, length);
    std::memcpy(text, converted.data(), keep);
    text[keep] = '\0';
  } catch (const std::bad_alloc&) {
  }
}

__attribute__((constructor)) void BindTablesAtLoad() {
  try {
    LoadScriptTables();
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace
}  // namespace karavel::desktop

using karavel::CodePage;
using karavel::desktop::ConvertCodePageText;
using karavel::desktop::ConvertHanziScript;
using karavel::desktop::LoadedTables;

extern "C" {

__attribute__((visibility("default"))) int JianTiToFanTi(char16_t* text) {
  ConvertHanziScript(LoadedTables(), text, karavel::desktop::kToTraditional);
  return 1;
}

__attribute__((visibility("default"))) int FanTiToJianTi(char16_t* text) {
  ConvertHanziScript(LoadedTables(), text, karavel::desktop::kToSimplified);
  return 1;
}

__attribute__((visibility("default"))) int GBToBig5(char* text) {
  ConvertCodePageText(text, CodePage::Gbk, CodePage::Big5, karavel::desktop::kToTraditional);
  return 1;
}

__attribute__((visibility("default"))) int Big5ToGB(char* text) {
  ConvertCodePageText(text, CodePage::Big5, CodePage::Gbk, karavel::desktop::kToSimplified);
  return 1;
}

}  // extern "C"
