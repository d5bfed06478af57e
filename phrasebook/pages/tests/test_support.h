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

// The icon and font tags the page dialog makes for the device (its table, written out here). The
// font size is that of a freshly installed device, whose settings say "L".
inline PageLook LookFor(const Device& device, int fontSize = 8) {
  PageLook look;
  look.dataUrlBase = u"file:" + std::u16string(kDataFolder);
  const std::u16string size = Number(fontSize);
  look.japaneseFont = u"<font color=black face=\"ＭＳ Ｐゴシック\" size=\"" + size + u"\">";
  look.chineseFont = u"<font color=blue face=\"QF-GB18030 Mincho\" size=\"" + size + u"\">";
  const int s = device.smartPhone ? 22 : 16;
  struct Spec {
    PageIcon icon;
    int height, width;
    const char16_t* file;
    bool highOnSpecialModel;
  };
  const Spec specs[] = {
      {PageIcon::MarkerEven, s, s, u"icon_wendrick-a.gif\">", true},
      {PageIcon::MarkerOdd, s, s, u"icon_wendrick-b.gif\">", true},
      {PageIcon::GourmetEven, s, s, u"icon_chop.gif\">", true},
      {PageIcon::GourmetOdd, s, s, u"icon_spoon.gif\">", true},
      {PageIcon::Camera, 14, 27, u"camera.gif\">", true},
      {PageIcon::JapaneseLine, 26, 26, u"icon_jap.gif\">", false},
      {PageIcon::ChineseLine, 26, 26, u"icon_chn.gif\">", false},
      {PageIcon::PinyinLine, 26, 26, u"icon_pyn.gif\">", false},
      {PageIcon::ReadAloud, 26, 26, u"icon_sp.gif\">", false},
      {PageIcon::MemoProgram, 26, 26, u"icon_pda.gif\">", false},
      {PageIcon::DirectInput, 26, 62, u"icon_input.gif\">", false},
      {PageIcon::AddFavourite, 26, 62, u"icon_reg.gif\">", false},
  };
  for (const Spec& iconSpec : specs) {
    const bool high = device.vga || (iconSpec.highOnSpecialModel && device.specialModel);
    look.icons[static_cast<std::size_t>(iconSpec.icon)] =
        u"<img align=middle height=" + Number(iconSpec.height) + u" width=" + Number(iconSpec.width) + u" src=\"" +
        look.dataUrlBase + (high ? u"\\img_high\\" : u"\\img_low\\") + iconSpec.file;
  }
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
