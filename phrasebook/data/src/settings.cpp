/*
 * Loads settings from two registry keys under LocalMachine and writes some of them back. A load
 * starts from the struct the caller passes in: a number or clsid that an opened key does not yield
 * keeps the value already there. A key that does not open is created and seeded, and ReadSettings
 * brings the results into range once both keys are done. WriteSettings stores the background
 * colour, the clsid and the isFanTi flag; names, font size and speech speed are left alone by it.
 */
#include "karavel/phrasebook/settings.h"

#include "karavel/platform/registry.h"

namespace karavel::phrasebook {
namespace {

using platform::RegistryKey;
using platform::RegRoot;

constexpr std::size_t kStringBufferChars = 100;
constexpr std::uint32_t kStringQueryBytes = 100;  // at most 49 characters and the terminator

// "L" and its terminator: the size the options program writes and the companions read back.
constexpr char16_t kDefaultFontSize[] = u"L";
constexpr std::uint32_t kDefaultFontSizeBytes = sizeof(kDefaultFontSize);
constexpr std::uint32_t kDefaultSpeechSpeed = 4;

// A string value, or empty when missing, of another type or too long for the query size.
std::u16string QueryString(const RegistryKey& key, std::u16string_view name) {
  char16_t buffer[kStringBufferChars] = {};
  std::uint32_t size = kStringQueryBytes;
  if (key.QueryTyped(name, platform::kRegSz, buffer, &size) != platform::kRegOk) return {};
  // The size is in bytes: "L" with its terminator is 4, giving 2 characters, and the cut at the
  // first null leaves 1. Text without a null makes find return npos and is kept whole.
  std::u16string_view text(buffer, size / sizeof(char16_t));
  return std::u16string(text.substr(0, text.find(u'\0')));
}

void QueryDword(const RegistryKey& key, std::u16string_view name, std::uint32_t& value) {
  std::uint32_t read = 0;
  if (key.QueryDword(name, read) == platform::kRegOk) value = read;
}

void QueryClsid(const RegistryKey& key, std::array<std::uint8_t, 16>& clsid) {
  // Read into a local array first, so that a value of another type or length cannot leave clsid
  // partly overwritten.
  std::array<std::uint8_t, 16> read{};
  std::uint32_t size = static_cast<std::uint32_t>(read.size());
  if (key.QueryTyped(u"clsidJapaneseIM", platform::kRegBinary, read.data(), &size) == platform::kRegOk &&
      size == read.size()) {
    clsid = read;
  }
}

long WriteClsid(RegistryKey& key, const std::array<std::uint8_t, 16>& clsid) {
  return key.SetValue(u"clsidJapaneseIM", platform::kRegBinary, clsid.data(), static_cast<std::uint32_t>(clsid.size()));
}

// Returns the fSize text.
std::u16string ReadOptionKey(PhrasebookSettings& settings) {
  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, key) == platform::kRegOk) {
    settings.userNameJapanese = QueryString(key, u"Name_J");
    settings.userNameChinese = QueryString(key, u"Name_C");
    settings.userNamePinyin = QueryString(key, u"Name_P");
    std::u16string fontSizeText = QueryString(key, u"fSize");
    QueryDword(key, u"Sprakelspd", settings.speechSpeed);
    QueryDword(key, u"BG_COLOR", settings.backgroundColour);
    key.Close();
    return fontSizeText;
  }
  settings.userNameJapanese.clear();
  settings.userNameChinese.clear();
  settings.userNamePinyin.clear();
  // Without the key nothing is seeded: the empty text later gives font size 5, not the 8 of the
  // default "L", and the speech speed stays as the caller had it.
  if (RegistryKey::Create(RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return {};
  key.SetValue(u"fSize", platform::kRegSz, kDefaultFontSize, kDefaultFontSizeBytes);
  key.SetDword(u"Sprakelspd", kDefaultSpeechSpeed);
  key.SetDword(u"BG_COLOR", settings.backgroundColour);
  key.Close();
  settings.speechSpeed = kDefaultSpeechSpeed;
  return kDefaultFontSize;
}

void ReadProductKey(PhrasebookSettings& settings) {
  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, kProductKey, key) == platform::kRegOk) {
    QueryClsid(key, settings.clsidJapaneseIM);
    QueryDword(key, u"IsFanTi", settings.isFanTi);
    key.Close();
    return;
  }
  if (RegistryKey::Create(RegRoot::LocalMachine, kProductKey, key) != platform::kRegOk) return;
  WriteClsid(key, settings.clsidJapaneseIM);
  key.SetDword(u"IsFanTi", settings.isFanTi);
  key.Close();
}

}  // namespace

int HtmlFontSizeOf(std::u16string_view fSize) {
  // S is tested first, so text with both letters gives 3. The match is case-sensitive: "l" or
  // empty text falls through to 5.
  if (fSize.find(u'S') != std::u16string_view::npos) return 3;
  if (fSize.find(u'L') != std::u16string_view::npos) return 8;
  return 5;
}

void ReadSettings(PhrasebookSettings& settings) {
  const std::u16string fontSizeText = ReadOptionKey(settings);
  ReadProductKey(settings);
  settings.htmlFontSize = HtmlFontSizeOf(fontSizeText);
  // Runs after both reads, so it also covers values kept from the caller: a colour of 0 or 7
  // becomes 1, and below an isFanTi of 2 becomes 0.
  if (settings.backgroundColour < 1 || settings.backgroundColour > 3) settings.backgroundColour = 1;
  if (settings.isFanTi != 1) settings.isFanTi = 0;
}

void WriteSettings(const PhrasebookSettings& settings, const std::function<void(int)>& showRegistryError) {
  // A value the store did not take (full or write-protected) is reported once for the whole
  // write, with the store's error; the working values stay and the next write tries again.
  long stored = platform::kRegOk;
  auto keep = [&stored](long result) {
    // Later results do not replace the first failure, so the error shown belongs to the earliest
    // value refused, in the order colour, clsid, isFanTi.
    if (stored == platform::kRegOk) stored = result;
  };
  RegistryKey option;
  if (RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, option) != platform::kRegOk) {
    showRegistryError(kRegistryOpenError);
  } else {
    keep(option.SetDword(u"BG_COLOR", settings.backgroundColour));
    if (option.Close() != platform::kRegOk) showRegistryError(kRegistryCloseError);
  }
  // Tried even when the first key did not open. Open and close failures are shown at once, so one
  // write can call showRegistryError several times.
  RegistryKey product;
  if (RegistryKey::Open(RegRoot::LocalMachine, kProductKey, product) == platform::kRegOk) {
    keep(WriteClsid(product, settings.clsidJapaneseIM));
    keep(product.SetDword(u"IsFanTi", settings.isFanTi));
    if (product.Close() != platform::kRegOk) showRegistryError(kRegistryCloseError);
  } else {
    showRegistryError(kRegistryOpenError);
  }
  if (stored != platform::kRegOk) showRegistryError(static_cast<int>(stored));
}

}  // namespace karavel::phrasebook
