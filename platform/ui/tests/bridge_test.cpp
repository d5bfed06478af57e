#include "karavel/ui/bridge.h"

#include <gtest/gtest.h>

#include <fstream>

#include "karavel/ui/testing/http_client.h"
#include "karavel/ui/driver.h"

namespace karavel::ui {
namespace {

namespace fs = std::filesystem;

// A bridge over the fixture program, with a product folder holding one picture and, beside it,
// a secret that must never be served.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("karavel-bridge-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "product/img_low");
    std::ofstream(root_ / "product/img_low/icon.gif") << "GIF89a";
    std::ofstream(root_ / "product/notes.txt") << "text";
    std::ofstream(root_ / "product/help.htm") << "<p>ヘルプ</p>";
    std::ofstream(root_ / "secret.gif") << "secret";
    fs::create_symlink(root_ / "secret.gif", root_ / "product/img_low/link.gif");

    Driver::Options options;
    options.program = KARAVEL_UI_FIXTURE;
    options.deviceRoot = root_;
    options.environment = {"FIXTURE_PAGE=<a href=\"C_駅\">駅</a><img onMouseOver=\"a.gif\" "
                           "src=\"file:\\product\\img_low\\icon.gif\">"};
    driver_ = Driver::Start(options);
    ASSERT_TRUE(driver_);
    BrowserBridge::Options bo;
    bo.productFolder = root_ / "product";
    bo.openedDocuments = [] { return std::vector<std::string>{"\\product\\help.htm"}; };
    bo.resolve = [this](const std::string& p) -> std::optional<fs::path> {
      std::string rel = p;
      for (char& c : rel) if (c == '\\') c = '/';
      return root_ / rel.substr(1);
    };
    bridge_ = std::make_unique<BrowserBridge>([this](const Json& r) { return driver_->Request(r); }, bo);
    ASSERT_TRUE(bridge_->Start());
    t_ = "t=" + bridge_->token();
  }
  void TearDown() override {
    bridge_.reset();
    driver_.reset();
    fs::remove_all(root_);
  }
  testing::HttpReply Get(const std::string& target) { return testing::HttpCall(bridge_->port(), "GET", target); }

  fs::path root_;
  std::unique_ptr<Driver> driver_;
  std::unique_ptr<BrowserBridge> bridge_;
  std::string t_;
};

TEST_F(BridgeTest, RefusesEveryRequestWithoutTheToken) {
  for (std::string target : std::vector<std::string>{"/", "/view", "/link?target=C_%E9%A7%85", "/img?p=%5Cproduct%5Cimg_low%5Cicon.gif",
                             "/nothing", "/?t=", "/?t=0123", "/view?t=" + bridge_->token() + "x"}) {
    EXPECT_EQ(Get(target).status, 403) << target;
  }
  EXPECT_EQ(testing::HttpCall(bridge_->port(), "POST", "/act", "do=press%3A1000&t=" + bridge_->token()).status, 403);
  // Wrong tokens of the right length: each differs from the real one in its first or last character.
  const std::string token = bridge_->token();
  ASSERT_FALSE(token.empty());
  auto other = [](char c) { return c == '0' ? '1' : '0'; };
  for (std::size_t at : {std::size_t{0}, token.size() - 1}) {
    std::string wrong = token;
    wrong[at] = other(wrong[at]);
    EXPECT_EQ(Get("/?t=" + wrong).status, 403) << wrong;
    EXPECT_EQ(Get("/view?t=" + wrong).status, 403) << wrong;
  }
  EXPECT_EQ(Get("/?" + t_).status, 200);
  EXPECT_NE(bridge_->Url().find("http://127.0.0.1:"), std::string::npos);
}

TEST_F(BridgeTest, ServesPicturesOnlyFromInsideTheProductFolder) {
  auto picture = Get("/img?" + t_ + "&p=%5Cproduct%5Cimg_low%5Cicon.gif");
  EXPECT_EQ(picture.status, 200);
  EXPECT_TRUE(picture.Has("Content-Type: image/gif"));
  EXPECT_EQ(picture.body, "GIF89a");
  EXPECT_EQ(Get("/img?" + t_ + "&p=%5Cproduct%5C..%5Csecret.gif").status, 403);
  EXPECT_EQ(Get("/img?" + t_ + "&p=%5Csecret.gif").status, 403);
  EXPECT_EQ(Get("/img?" + t_ + "&p=%5Cproduct%5Cimg_low%5Clink.gif").status, 403);
  EXPECT_EQ(Get("/img?" + t_ + "&p=%5Cproduct%5Cnotes.txt").status, 404);
  EXPECT_EQ(Get("/img?" + t_ + "&p=%5Cproduct%5Cmissing.gif").status, 404);
}

TEST_F(BridgeTest, OffersAndServesTheDocumentsTheProgramOpened) {
  auto page = Get("/?" + t_);
  EXPECT_NE(page.body.find("<a href=\"/doc?" + t_ + "&amp;p=%5Cproduct%5Chelp.htm\" target=\"_blank\" rel=\"noopener\">help.htm</a>"),
            std::string::npos);
  auto doc = Get("/doc?" + t_ + "&p=%5Cproduct%5Chelp.htm");
  EXPECT_EQ(doc.status, 200);
  EXPECT_EQ(doc.body, "<p>ヘルプ</p>");
  EXPECT_TRUE(doc.Has("Content-Security-Policy: default-src 'none'"));
  EXPECT_EQ(Get("/doc?" + t_ + "&p=%5Cproduct%5Cimg_low%5Cicon.gif").status, 404);  // not a document
  EXPECT_EQ(Get("/doc?" + t_ + "&p=%5Cproduct%5C..%5Cproduct%5Chelp.htm").status, 403);
  EXPECT_EQ(Get("/doc?p=%5Cproduct%5Chelp.htm").status, 403);
}

TEST_F(BridgeTest, RendersTheScreenAndDeliversInputAndLinks) {
  auto page = Get("/?" + t_);
  EXPECT_TRUE(page.Has("Content-Security-Policy: default-src 'none'"));
  EXPECT_NE(page.body.find("value=\"press:1000\""), std::string::npos);
  EXPECT_NE(page.body.find("<summary>メニュー</summary>"), std::string::npos);
  EXPECT_NE(page.body.find("✓ 白色"), std::string::npos);
  EXPECT_EQ(page.body.find("<script"), std::string::npos);

  auto act = testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=press%3A1000");
  EXPECT_EQ(act.status, 303);
  EXPECT_TRUE(act.Has("Location: /?" + t_));
  EXPECT_EQ(driver_->Top()["template"].AsInt(), 130);
  EXPECT_NE(Get("/?" + t_).body.find("<iframe"), std::string::npos);

  auto view = Get("/view?" + t_);
  EXPECT_TRUE(view.Has("Content-Security-Policy: default-src 'none'"));
  EXPECT_NE(view.body.find("<a href=\"/link?" + t_ + "&amp;target=C_%E9%A7%85\" target=\"_top\">"), std::string::npos)
      << view.body;
  EXPECT_NE(view.body.find("<img src=\"/img?" + t_ + "&amp;p=%5Cproduct%5Cimg_low%5Cicon.gif\">"), std::string::npos)
      << view.body;

  EXPECT_EQ(Get("/link?" + t_ + "&target=C_%E9%A7%85").status, 303);
  page = Get("/?" + t_);
  EXPECT_NE(page.body.find("リンク C_駅 ?"), std::string::npos);
  EXPECT_NE(page.body.find("value=\"answer:6\""), std::string::npos);
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=answer%3A6");
  EXPECT_NE(Get("/view?" + t_).body.find("はい C_駅"), std::string::npos);

  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=type%3A1018&f%3A1018=%E9%A7%85%E5%89%8D");
  EXPECT_EQ(driver_->Top()["controls"].AsArray()[0]["text"].AsString(), "駅前");
  // A field typed into and an action pressed at once: the text reaches the program first.
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "f%3A1018=%E3%83%9B%E3%83%86%E3%83%AB&do=menu%3A32837");
  EXPECT_EQ(driver_->Top()["text"].AsString(), "メモ ホテル");
  EXPECT_EQ(testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=press%3Axyz").status, 400);
}

TEST_F(BridgeTest, AReportListIsATableWhoseChosenRowIsHighlightedWhole) {
  auto page = Get("/?" + t_);
  EXPECT_NE(page.body.find("<th>訳語</th><th>品詞</th>"), std::string::npos) << page.body;
  EXPECT_NE(page.body.find("<td>观看</td><td>動詞</td>"), std::string::npos);
  EXPECT_EQ(page.body.find("class=\"sel\""), std::string::npos) << "nothing is selected yet";
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "c%3A1040=1&do=choose%3A1040");
  EXPECT_EQ(driver_->Top()["controls"].AsArray()[2]["selected"].AsInt(), 1);
  page = Get("/?" + t_);
  EXPECT_NE(page.body.find("<tr class=\"sel\"><td><input type=\"radio\" name=\"c:1040\" value=\"1\" checked></td>"
                           "<td>观看</td>"),
            std::string::npos)
      << page.body;
}

TEST(BridgeText, EscapesAndDecodes) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
  EXPECT_EQ(UrlDecode("a%20b+c%E9%A7%85"), "a b c駅");
  EXPECT_FALSE(UrlDecode("%4"));
  EXPECT_FALSE(UrlDecode("%zz"));
  EXPECT_EQ(UrlEncode("C_駅 /"), "C_%E9%A7%85%20%2F");
  auto form = ParseUrlEncoded("a=1&b=&=x&c=%zz&d");
  EXPECT_EQ(form.size(), 3u);
  EXPECT_EQ(form["a"], "1");
  EXPECT_EQ(form["d"], "");
}

TEST(BridgePort, RefusesPortsASocketCannotName) {
  for (int port : {-1, 65536, 99999}) {
    BrowserBridge::Options options;
    options.port = port;
    BrowserBridge bridge([](const Json&) { return Json(); }, options);
    EXPECT_FALSE(bridge.Start()) << port;
  }
}

}  // namespace
}  // namespace karavel::ui
