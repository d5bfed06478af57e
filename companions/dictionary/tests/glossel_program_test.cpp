// glossel as the program the phrase book starts: the real wendrick and glossel, each under a
// front end of its own or both behind one front end in a headless browser (skipped when chromium
// is not installed, a failure under CI), and a speech server window served by a thread of the test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "companion_testing.h"
#include "glossel_fixture.h"
#include "karavel/companions/dictionary/dictionary_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/platform/named_objects.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/window.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/front_program.h"
#include "karavel/ui/testing/web_driver.h"
#include "driver_pages.h"
#include "test_device.h"

namespace karavel::companions {
namespace {

using phrasebook::testing::WaitUntil;
using platform::testing::ScopedDevice;
using ui::testing::WebDriver;

// Linux ends each argument in cmdline with a zero byte, so the text between the first and the
// second zero is the first argument after the program name: "glossel\0/HANDLE=5\0" gives
// "/HANDLE=5". A process without arguments, or one whose file cannot be read, gives "".
std::string CommandLineOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  const std::string arguments{std::istreambuf_iterator<char>(in), {}};
  const auto first = arguments.find('\0');
  const auto second = first == std::string::npos ? std::string::npos : arguments.find('\0', first + 1);
  return second == std::string::npos ? "" : arguments.substr(first + 1, second - first - 1);
}

// The speech server's window on a thread of the test: it counts what glossel sends it and keeps
// the request file at each UM_SPEAK.
class ServerThread {
 public:
  // Returns once the window exists, so a test may press the speaker button straight after. The
  // window is created, served and destroyed on the one thread. The thread outlives this call, so
  // it holds its own copy of the file name.
  explicit ServerThread(std::u16string requestFile) {
    thread_ = std::thread([this, requestFile] {
      platform::WindowOptions options;
      options.className = options.title = std::u16string(kSpeechWindowName);
      options.proc = [this, requestFile](platform::WindowHandle w, unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
        // The request is stored before the counter moves. The string itself is not atomic, so a
        // test may read it only after it has seen the new count; with the two lines swapped it
        // could read a half-written string. A file that cannot be read leaves "(none)".
        if (message == kUmSpeak) request = platform::ReadFileBytes(requestFile).value_or("(none)");
        if (message == kUmSpeak) ++speaks;
        if (message == platform::kWmClose) ++closes;
        return platform::DefWindowProc(w, message, wParam, lParam);
      };
      window = platform::CreateWindow(options);
      ready = true;
      platform::Message m;
      while (!stop) {
        // The wait is bounded so that the loop looks at stop again even when no message comes;
        // otherwise the destructor would hang in join.
        if (platform::GetMessageWithin(m, 50).value_or(false)) platform::DispatchMessage(m);
      }
      // A close message has gone on to DefWindowProc, which on Windows destroys the window, so
      // there may be nothing left to destroy here.
      if (platform::IsWindow(window)) platform::DestroyWindow(window);
    });
    while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The thread uses the members below until it ends, so it is joined before they go.
  ~ServerThread() {
    stop = true;
    thread_.join();
  }

  std::atomic<bool> ready{false}, stop{false};
  std::atomic<int> speaks{0}, closes{0};
  std::atomic<platform::WindowHandle> window{0};
  std::string request;  // read after the speaks counter moved

 private:
  std::thread thread_;
};

class GlosselProgram : public ::testing::Test {
 protected:
  // The order matters: the fixture dictionary is built from grammar tables that come out of the
  // program's resources, so these are set up first.
  void SetUp() override {
    platform::testing::UseBuiltResources();
    phrasebook::testing::WritePhraseBook(device_);
    testing::WriteFixtureDictionary(device_);
  }
  void TearDown() override { platform::SetResourceFolder({}); }

  // The phrase book's dictionary button, and the glossel it starts.
  std::unique_ptr<ui::Driver> StartFromThePhrasebook() {
    // The driver stays in the fixture, so the phrase book keeps running after this function
    // returns. Its window is noted before the button is pressed, for the comparison with glossel's
    // command line. Attaching allows for the time the new process needs to come up.
    wendrick_ = phrasebook::testing::StartWendrick(device_);
    if (!wendrick_) return nullptr;
    mainWindow_ = wendrick_->Top()["window"].AsInt();
    EXPECT_TRUE(wendrick_->Press(phrasebook::kButtonDictionary)["ok"].AsBool());
    std::string error;
    auto glossel = ui::Driver::Attach(device_.Root(), "glossel", std::chrono::seconds(20), &error);
    EXPECT_TRUE(glossel) << error;
    return glossel;
  }
  // Leaves the single row chosen, which is what the speaker button then reads. The part of speech
  // is padded to ten display columns: 動詞 takes four, and six spaces follow.
  void SearchAndChoose(ui::Driver& glossel) {
    glossel.Type(kDictHistoryCombo, "食べる");
    glossel.Press(kDictSearchButton);
    const ui::Json list = ControlOf(glossel.Top(), kDictResultList);
    EXPECT_EQ(list["rows"].Dump(), "[[\"吃\",\"動詞      \"]]");
    EXPECT_TRUE(glossel.TapRow(kDictResultList, 0)["ok"].AsBool());
  }
  static ui::Json ControlOf(const ui::Json& dialog, int id) {
    for (const auto& c : dialog["controls"].AsArray()) {
      if (c["id"].AsInt() == id) return c;
    }
    return ui::Json();
  }

  // Declared before the driver and so destroyed after it: the device folder outlasts the
  // connection to the phrase book.
  ScopedDevice device_;
  std::unique_ptr<ui::Driver> wendrick_;
  std::int64_t mainWindow_ = 0;
};

TEST_F(GlosselProgram, ThePhrasebookStartsItWithItsWindowAndItsSpeakerReachesTheServer) {
  auto glossel = StartFromThePhrasebook();
  ASSERT_TRUE(glossel);
  const ui::Json top = glossel->Top();
  EXPECT_EQ(top["caption"].AsString(), "グロッセル");
  EXPECT_EQ(top["template"].AsInt(), kDictionaryTemplate);
  // The handle is passed in decimal, as the phrase book's own dialog reports it.
  EXPECT_EQ(CommandLineOf(glossel->pid()), "/HANDLE=" + std::to_string(mainWindow_));

  // The window has to be there before the speaker button is pressed, and the path must be the file
  // glossel writes its request to, since the server reads it when the message arrives.
  ServerThread server(platform::OwnFolder() + u"Sprakel.tmp");
  SearchAndChoose(*glossel);
  glossel->Press(kDictSpeakerButton);
  // There is no wait here, unlike in the browser test: the check relies on Press returning after
  // glossel's message has been handled.
  ASSERT_EQ(server.speaks.load(), 1);
  // U+5403 in little-endian order is 03 54, and 54 is the letter T; two zero bytes end the text.
  // The length is given because the literal holds zeros, at which a plain C string would stop.
  const std::string expected = std::string("\x03T\x00\x00", 4);  // 吃 (U+5403) and its terminator
  EXPECT_EQ(server.request.substr(4), expected) << "the window handle, then the text";
  glossel->Menu(kDictCommandBack);
  // The close count and the history file are looked at once the process has ended, so both are
  // final by then.
  EXPECT_TRUE(glossel->WaitExit(std::chrono::seconds(10)).has_value());
  EXPECT_EQ(server.closes.load(), 1) << "the exit closes the server";
  std::ifstream history(device_.Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic/HISTORY.txt", std::ios::binary);
  // UTF-16LE of the header "##0", tab, "1", line feed (12 bytes), then 食べる and a line feed (8
  // bytes), 20 in all. The literal is split because "\0" followed directly by a digit would be
  // read as a longer octal escape.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(history), {}),
            std::string("#\0#\0" "0\0\t\0" "1\0\n\0" "\xdf\x98\x79\x30\x8b\x30\n\0", 20));
}

TEST_F(GlosselProgram, WhileTheOtherCompanionReadsTheSpeakerSaysTheEngineIsBusy) {
  auto glossel = StartFromThePhrasebook();
  ASSERT_TRUE(glossel);
  SearchAndChoose(*glossel);
  bool existed = false;
  auto reading = platform::NamedMutex::Create(kReadingMutexName, false, &existed);
  // Nobody else had the mutex, so the message below can come only from the one made here. It stays
  // open across the button press.
  ASSERT_FALSE(existed);
  glossel->Press(kDictSpeakerButton);
  const ui::Json box = glossel->Top();
  EXPECT_EQ(box["text"].AsString(), "音声合成エンジンが使用中です。");
  EXPECT_EQ(box["caption"].AsString(), "Glossel");
  EXPECT_EQ(box["icon"].AsString(), "exclamation");
  // The box lies over the dictionary dialog, so it is answered before the menu command can go to
  // the dialog.
  glossel->Answer(platform::kIdOk);
  reading->Close();
  glossel->Menu(kDictCommandBack);
  EXPECT_TRUE(glossel->WaitExit(std::chrono::seconds(10)).has_value());
}

// Waits for an element (XPath) to come on the page, which follows the program by itself: the
// element, or "" after the wait.
std::string FindOnceThere(WebDriver& browser, const std::string& xpath) {
  std::string found;
  WaitUntil([&] {
    // A busy browser is not searched, because an element taken from a page that is being replaced
    // goes stale. The empty string counts as not found and the wait goes on.
    found = browser.Busy() ? std::string() : browser.FindXPath(xpath);
    return !found.empty();
  });
  return found;
}

// ButtonPath("press", 7) gives //button[@value='press:7'].
std::string ButtonPath(const char* verb, int id) {
  return "//button[@value='" + std::string(verb) + ":" + std::to_string(id) + "']";
}

// Behind one front end in a headless browser: グロッセル opens the dictionary over the main menu,
// 食べる typed and 検索 pressed once lists its row in the table, the chosen row goes to the speech
// server, and 戻る brings the phrase book back with 食べる in the history.
TEST_F(GlosselProgram, InABrowserItListsAWordReadsTheChosenRowAndGoesBack) {
  SKIP_WITHOUT_A_BROWSER();
  wendrick_ = phrasebook::testing::StartWendrick(device_);
  ASSERT_TRUE(wendrick_);
  // The driver moves into the front program, so the fixture's pointer is null from here on. The
  // bridge calls the front program by reference, so front is declared first and destroyed last.
  ui::FrontProgram front(std::move(wendrick_), device_.Root());
  ui::BrowserBridge::Options bo;
  bo.productFolder = device_.Fs() / phrasebook::testing::kProduct;
  bo.resolve = [](const std::string& p) { return platform::ResolveDevicePath(p); };
  ui::BrowserBridge bridge([&](const ui::Json& r) { return front.Request(r); }, bo);
  ASSERT_TRUE(bridge.Start());
  WebDriver browser;
  ASSERT_TRUE(browser.Start()) << "chromedriver gave no session";
  const std::string url = bridge.Url();

  browser.Go(url);
  const std::string dictionary = browser.FindXPath(ButtonPath("press", phrasebook::kButtonDictionary));
  ASSERT_FALSE(dictionary.empty()) << browser.Source();
  browser.Click(dictionary);
  const std::string wordField = "//input[@name='f:" + std::to_string(kDictHistoryCombo) + "']";
  const std::string word = FindOnceThere(browser, wordField);
  ASSERT_FALSE(word.empty()) << "glossel's dialog did not come\n" << browser.Source();
  EXPECT_NE(browser.Source().find("グロッセル"), std::string::npos);
  // This second connection does not drive the dialog, which the browser does; it serves to see the
  // process end.
  auto glossel = ui::Driver::Attach(device_.Root(), "glossel", std::chrono::seconds(5));
  ASSERT_TRUE(glossel);

  browser.SendKeys(word, "食べる");
  browser.Click(browser.FindXPath(ButtonPath("press", kDictSearchButton)));
  // XPath counts cells from 1, and the translation is in the second cell, the padded part of
  // speech in the third.
  const std::string rowPath = "//table//tr[td[2]='吃'][td[3]='動詞      ']";
  const std::string row = FindOnceThere(browser, rowPath + "//input[@type='radio']");
  ASSERT_FALSE(row.empty()) << browser.Source();
  const std::string source = browser.Source();
  std::size_t rows = 0;
  // One radio button stands for one row, so the count shows that 食べる listed nothing besides the
  // expected row.
  for (auto at = source.find("type=\"radio\""); at != std::string::npos; at = source.find("type=\"radio\"", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 1u) << source;
  EXPECT_TRUE(browser.FindXPath("//tr[@class='sel']").empty()) << "no row is chosen yet";
  browser.KeepScreenshots("dictionary");

  // The click marks the radio button; the row becomes the chosen one when the "choose" button is
  // pressed, and the page then shows it with the class "sel".
  browser.Click(row);
  ASSERT_TRUE(browser.ClickOn("button[value=\"choose:" + std::to_string(kDictResultList) + "\"]"));
  EXPECT_FALSE(FindOnceThere(browser, "//tr[@class='sel'][td[2]='吃']").empty()) << browser.Source();

  ServerThread server(platform::OwnFolder() + u"Sprakel.tmp");
  ASSERT_TRUE(browser.ClickOn("button[value=\"press:" + std::to_string(kDictSpeakerButton) + "\"]"));
  // The click passes through the browser and the bridge, so the message may arrive later than the
  // click returns. Once the count is 1 the request may be read.
  ASSERT_TRUE(WaitUntil([&] { return server.speaks.load() == 1; })) << browser.Source();
  EXPECT_EQ(server.request.substr(4), std::string("\x03T\x00\x00", 4)) << "吃 (U+5403) and its terminator";

  browser.Click(FindOnceThere(browser, ButtonPath("menu", kDictCommandBack)));
  EXPECT_FALSE(FindOnceThere(browser, ButtonPath("press", phrasebook::kButtonDictionary)).empty())
      << "the phrase book did not come back\n" << browser.Source();
  EXPECT_TRUE(glossel->WaitExit(std::chrono::seconds(10)).has_value()) << "glossel still runs";
  EXPECT_TRUE(WaitUntil([&] { return server.closes.load() == 1; })) << "the exit closes the server";
  std::ifstream history(device_.Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic/HISTORY.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(history), {}),
            std::string("#\0#\0" "0\0\t\0" "1\0\n\0" "\xdf\x98\x79\x30\x8b\x30\n\0", 20));
}

}  // namespace
}  // namespace karavel::companions
