#pragma once
// Shared by the page tests: the page vocabulary of each device, the demo data as the device holds
// it, and whole documents as the page dialog streams them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/data_file_store.h"
#include "karavel/phrasebook/pages/page_model.h"
#include "karavel/platform/codepage.h"

namespace karavel::phrasebook::pages::testing {

inline constexpr std::u16string_view kDataFolder = u"\\Storage Card\\Quilmera\\Karavel";

struct Device {
  const char* name;
  bool vga = false;
  bool landscape = false;
  bool smartPhone = false;
  bool specialModel = false;
};

inline const Device kDevices[] = {
    {"qvga-portrait", false, false, false, false},
    {"qvga-landscape", false, true, false, false},
    {"vga", true, false, false, false},
    {"smartphone", false, false, true, false},
    {"special-model", false, true, false, true},
};

// A device's name as a test name.
inline std::string DeviceTestName(const ::testing::TestParamInfo<Device>& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

inline std::u16string Number(int n) { return Utf8ToUtf16(std::to_string(n)); }

// The icon and font tags the page dialog makes for the device. The font size is that of a freshly
// installed device, whose settings say "L".
inline PageLook LookFor(const Device& device, int fontSize = 8) {
  PageLook look;
  look.dataUrlBase = u"file:" + std::u16string(kDataFolder);
  look.japaneseFont = MakeFontTag(u"JAP", fontSize);
  look.chineseFont = MakeFontTag(u"CHN", fontSize);
  look.icons = MakeIconTags({device.smartPhone, device.vga, device.specialModel}, look.dataUrlBase);
  return look;
}

// A document as the view receives it: the page header, the page, the closing text.
inline std::u16string Document(std::u16string_view body) {
  return u"<HTML><HEAD><STYLE type=\"text/css\"><!--A { text-decoration:none }--></STYLE></HEAD><BODY bgcolor=\"" +
         std::u16string(u"#ffcc66") + u"\">" + std::u16string(body) + u"</BODY>\n</HTML>\n";
}

inline std::filesystem::path BuildFolder() {
  const char* build = std::getenv("KARAVEL_BUILD");
  return build ? std::filesystem::path(build) : std::filesystem::path();
}

inline std::filesystem::path SourceFolder() {
  const char* source = std::getenv("KARAVEL_SOURCE");
  return source ? std::filesystem::path(source) : std::filesystem::path();
}

// The demo data files as built, read-only, under the device's data folder.
class DemoDataFiles : public DataFileStore {
 public:
  static std::filesystem::path Folder() { return BuildFolder() / "data" / "phrases" / "Data"; }

  std::optional<std::string> Read(std::u16string_view path) override {
    const std::u16string prefix = std::u16string(kDataFolder) + u"\\Data\\";
    if (!path.starts_with(prefix)) return std::nullopt;
    std::ifstream in(Folder() / std::filesystem::path(Utf16ToUtf8(path.substr(prefix.size()))), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Replace(std::u16string_view, std::string_view) override { return false; }
  bool Remove(std::u16string_view) override { return false; }
};

}  // namespace karavel::phrasebook::pages::testing
