#include "karavel/ui/bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "karavel/platform/resources.h"
#include "karavel/ui/testing/http_client.h"
#include "karavel/ui/driver.h"

namespace karavel::ui {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Waits for a condition, generously: the machine may be loaded.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int Connect(int port) { return testing::ConnectLoopback(port); }

// Sends raw bytes (in pieces of `piece` bytes, 0: at once) and reads until the server closes.
std::string RawCall(int port, const std::string& bytes, std::size_t piece = 0) {
  int fd = Connect(port);
  if (fd < 0) return "";
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = piece == 0 ? bytes.size() - at : std::min(piece, bytes.size() - at);
    if (::send(fd, bytes.data() + at, n, MSG_NOSIGNAL) <= 0) break;
    at += n;
  }
  std::string reply;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 20000) > 0) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return reply;
}

// A browser's event stream: the state marks the bridge sends, one at a time.
class EventStream {
 public:
  EventStream(int port, const std::string& target) : fd_(Connect(port)) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n";
    if (fd_ >= 0) ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
  }
  ~EventStream() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The next event's data; empty when none came in time or the stream ended.
  std::string Next(std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      const auto data = buffer_.find("data: ");
      const auto end = data == std::string::npos ? data : buffer_.find("\n\n", data);
      if (end != std::string::npos) {
        std::string event = buffer_.substr(data + 6, end - data - 6);
        buffer_.erase(0, end + 2);
        return event;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return "";
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return "";
      buffer_.append(buf, static_cast<std::size_t>(n));
      head_ += std::string(buf, static_cast<std::size_t>(n)).substr(0, 200);
    }
  }
  const std::string& head() const { return head_; }

 private:
  int fd_;
  std::string buffer_, head_;
};

// The state mark a page carries.
std::string StateOf(const std::string& page) {
  const auto at = page.find("data-state=\"");
  return at == std::string::npos ? "" : page.substr(at + 12, page.find('"', at + 12) - at - 12);
}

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
  // The page runs the bridge's own script and nothing inline.
  EXPECT_TRUE(page.Has("Content-Security-Policy: default-src 'none'; script-src 'self';"));
  EXPECT_NE(page.body.find("value=\"press:1000\""), std::string::npos);
  EXPECT_NE(page.body.find("<summary>メニュー</summary>"), std::string::npos);
  EXPECT_NE(page.body.find("✓ 白色"), std::string::npos);
  const auto script = page.body.find("<script");
  EXPECT_EQ(page.body.find("<script src=\"/script?" + t_ + "\" defer></script>"), script);
  EXPECT_EQ(page.body.find("<script", script + 1), std::string::npos);
  auto code = Get("/script?" + t_);
  EXPECT_TRUE(code.Has("Content-Type: text/javascript"));
  EXPECT_NE(code.body.find("EventSource"), std::string::npos);

  auto act = testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=press%3A1000");
  EXPECT_EQ(act.status, 303);
  EXPECT_TRUE(act.Has("Location: /?" + t_));
  EXPECT_TRUE(WaitUntil([&] { return driver_->Top()["template"].AsInt() == 130; }));
  EXPECT_NE(Get("/?" + t_).body.find("<iframe"), std::string::npos);

  auto view = Get("/view?" + t_);
  EXPECT_TRUE(view.Has("Content-Security-Policy: default-src 'none'"));
  EXPECT_NE(view.body.find("<a href=\"/link?" + t_ + "&amp;target=C_%E9%A7%85\" target=\"_top\">"), std::string::npos)
      << view.body;
  EXPECT_NE(view.body.find("<img src=\"/img?" + t_ + "&amp;p=%5Cproduct%5Cimg_low%5Cicon.gif\">"), std::string::npos)
      << view.body;

  EXPECT_EQ(Get("/link?" + t_ + "&target=C_%E9%A7%85").status, 303);
  EXPECT_TRUE(WaitUntil([&] { return driver_->Top()["kind"].AsString() == "messagebox"; }));
  page = Get("/?" + t_);
  EXPECT_NE(page.body.find("リンク C_駅 ?"), std::string::npos);
  EXPECT_NE(page.body.find("value=\"answer:6\""), std::string::npos);
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=answer%3A6");
  EXPECT_TRUE(WaitUntil([&] { return Get("/view?" + t_).body.find("はい C_駅") != std::string::npos; }));

  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=type%3A1018&f%3A1018=%E9%A7%85%E5%89%8D");
  EXPECT_TRUE(WaitUntil([&] { return driver_->Top()["controls"].AsArray()[0]["text"].AsString() == "駅前"; }));
  // A field typed into and an action pressed at once: the text reaches the program first.
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "f%3A1018=%E3%83%9B%E3%83%86%E3%83%AB&do=menu%3A32837");
  EXPECT_TRUE(WaitUntil([&] { return driver_->Top()["text"].AsString() == "メモ ホテル"; })) << driver_->Top().Dump();
  EXPECT_EQ(testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=press%3Axyz").status, 400);
}

TEST_F(BridgeTest, AReportListIsATableWhoseChosenRowIsHighlightedWhole) {
  auto page = Get("/?" + t_);
  EXPECT_NE(page.body.find("<th>訳語</th><th>品詞</th>"), std::string::npos) << page.body;
  // The list's font (20 pixels, its entries Chinese) sizes the list and marks the entries' column.
  EXPECT_NE(page.body.find("font-size:20px\"><table>"), std::string::npos) << page.body;
  EXPECT_NE(page.body.find("<td lang=\"zh-Hans\">观看</td><td>動詞</td>"), std::string::npos);
  EXPECT_EQ(page.body.find("class=\"sel\""), std::string::npos) << "nothing is selected yet";
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "c%3A1040=1&do=choose%3A1040");
  EXPECT_TRUE(WaitUntil([&] { return driver_->Top()["controls"].AsArray()[2]["selected"].AsInt() == 1; }));
  page = Get("/?" + t_);
  EXPECT_NE(page.body.find("<tr class=\"sel\"><td><input type=\"radio\" name=\"c:1040\" value=\"1\" checked></td>"
                           "<td lang=\"zh-Hans\">观看</td>"),
            std::string::npos)
      << page.body;
}

// A combo box's list is a drop-down of buttons, one an entry: choosing one puts it in the field.
// A malformed entry is refused.
TEST_F(BridgeTest, AComboBoxsEntryIsChosenFromItsDropDownList) {
  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=press%3A1000");
  ASSERT_TRUE(WaitUntil([&] { return driver_->Top()["template"].AsInt() == 130; }));
  std::string page;
  ASSERT_TRUE(WaitUntil([&] { return (page = Get("/?" + t_).body).find("class=\"droplist\"") != std::string::npos; }));
  const std::size_t list = page.find("class=\"droplist\"");
  const std::size_t first = page.find("value=\"item:1018:0\"", list), second = page.find("value=\"item:1018:1\"", list);
  ASSERT_NE(first, std::string::npos) << page;
  ASSERT_NE(second, std::string::npos) << page;
  EXPECT_NE(page.find(">駅</button>", first), std::string::npos);
  EXPECT_NE(page.find(">ホテル</button>", second), std::string::npos);
  EXPECT_EQ(page.find("<select"), std::string::npos) << "no list box beside the field";

  testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "f%3A1018=&do=item%3A1018%3A1");
  EXPECT_TRUE(WaitUntil([&] { return driver_->Top()["controls"].AsArray()[0]["text"].AsString() == "ホテル"; }))
      << driver_->Top().Dump();
  for (const char* bad : {"do=item%3A1018", "do=item%3A1018%3A", "do=item%3A1018%3Ax", "do=item%3A1018%3A-1"}) {
    EXPECT_EQ(testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, bad).status, 400) << bad;
  }
}

// A change the browser did not cause (here: input from another front end) reaches the browser's
// event stream, and the page fetched then shows it and carries the state the stream named.
TEST_F(BridgeTest, TellsTheBrowserOfEachChangeOfTheScreen) {
  const std::string before = StateOf(Get("/?" + t_).body);
  ASSERT_FALSE(before.empty());
  EventStream events(bridge_->port(), "/events?" + t_);
  EXPECT_EQ(events.Next(), before);
  EXPECT_NE(events.head().find("Content-Type: text/event-stream"), std::string::npos) << events.head();

  const auto changed = Clock::now();
  ASSERT_TRUE(driver_->Press(1000)["ok"].AsBool());
  const std::string after = events.Next();
  const auto told = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - changed);
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after, before);
  std::printf("change told after %lld ms\n", static_cast<long long>(told.count()));
  const auto page = Get("/?" + t_).body;
  EXPECT_EQ(StateOf(page), after);
  EXPECT_NE(page.find("<iframe"), std::string::npos);

  // The document in the frame is part of the state: a new page in the view is told too.
  ASSERT_TRUE(driver_->Link("C_駅")["ok"].AsBool());
  ASSERT_TRUE(driver_->Answer(kIdYes)["ok"].AsBool());
  std::string last;
  for (std::string e = events.Next(); !e.empty(); e = events.Next(std::chrono::seconds(2))) last = e;
  EXPECT_NE(last, after);
  EXPECT_EQ(StateOf(Get("/?" + t_).body), last);
  // Without a token there is no stream.
  EXPECT_EQ(Get("/events").status, 403);
}

// A click that starts long work is answered at once; the page shows the wait cursor until the
// work is done, and the stream tells when it is.
TEST_F(BridgeTest, AClickThatStartsLongWorkReturnsAtOnceWithTheWaitCursor) {
  EventStream events(bridge_->port(), "/events?" + t_);
  const std::string idle = events.Next();
  ASSERT_FALSE(idle.empty());
  auto act = testing::HttpCall(bridge_->port(), "POST", "/act?" + t_, "do=press%3A1002");
  EXPECT_EQ(act.status, 303);
  // The work takes 4 s; the answer came while it still runs.
  auto page = Get("/?" + t_).body;
  EXPECT_NE(page.find("class=\"device busy\""), std::string::npos) << page;
  EXPECT_NE(page.find("class=\"wait\""), std::string::npos);
  EXPECT_EQ(page.find("プログラムは終了しました"), std::string::npos);
  EXPECT_EQ(page.find("済み"), std::string::npos);
  ASSERT_TRUE(WaitUntil([&] { return Get("/?" + t_).body.find("済み") != std::string::npos; }));
  page = Get("/?" + t_).body;
  EXPECT_EQ(page.find("class=\"device busy\""), std::string::npos);
  std::string last;
  for (std::string e = events.Next(); !e.empty(); e = events.Next(std::chrono::seconds(2))) last = e;
  EXPECT_EQ(last, StateOf(page));
}

TEST_F(BridgeTest, TakesExactlyOneTokenAndLimitsTheHeadHoweverItArrives) {
  const std::string token = bridge_->token();
  for (std::string query : {"t=x&t=" + token, "t=" + token + "&t=" + token, "t=" + token + "&%74=" + token}) {
    EXPECT_EQ(Get("/?" + query).status, 403) << query;
  }
  EXPECT_EQ(Get("/?t=" + token + "&x=1&x=2").status, 200);
  // A head of exactly the limit is read; one byte more is refused, whole or in pieces.
  auto head = [&](std::size_t size) {
    std::string text = "GET /?" + t_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
    text += std::string(size - text.size(), 'a');
    return text + "\r\n\r\n";
  };
  EXPECT_EQ(RawCall(bridge_->port(), head(16 * 1024)).substr(0, 12), "HTTP/1.1 200");
  for (std::size_t piece : {std::size_t{0}, std::size_t{1000}}) {
    EXPECT_EQ(RawCall(bridge_->port(), head(16 * 1024 + 1), piece).substr(0, 12), "HTTP/1.1 431") << piece;
    EXPECT_EQ(RawCall(bridge_->port(), head(20 * 1024), piece).substr(0, 12), "HTTP/1.1 431") << piece;
  }
  // A head that never ends is not waited for long.
  const auto start = Clock::now();
  EXPECT_EQ(RawCall(bridge_->port(), "GET /?" + t_ + " HTTP/1.1\r\n"), "");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
}

// Many connections that send nothing, or that are dropped and opened again, and a flood of 500
// requests a second: a well-behaved client's every request is still answered promptly, every
// flood request gets an answer (never a reset), and the event stream is not taken for an idle
// connection.
TEST_F(BridgeTest, KeepsAnsweringUnderIdleReopeningAndFloodingClients) {
  const int port = bridge_->port();
  EventStream events(port, "/events?" + t_);
  ASSERT_FALSE(events.Next().empty());
  // Generous for a loaded machine, yet far below what a blocked server takes.
  constexpr auto kPrompt = std::chrono::milliseconds(2500);
  auto slowest = std::chrono::milliseconds(0);
  auto normalRequests = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const auto start = Clock::now();
      const auto reply = Get("/?" + t_);
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      slowest = std::max(slowest, took);
      EXPECT_EQ(reply.status, 200) << i;
      EXPECT_LT(took, kPrompt) << i;
      if (std::getenv("BRIDGE_TIMES")) std::printf("%lld ", static_cast<long long>(took.count()));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };

  // More idle connections than the server holds: the oldest make room.
  std::vector<int> idle;
  for (int i = 0; i < 300; ++i) idle.push_back(Connect(port));
  // Once the server has taken them in (it holds 256 at most).
  EXPECT_TRUE(WaitUntil([&] { return bridge_->idleConnections() >= 200; }));
  normalRequests(20);
  for (int fd : idle) ::close(fd);
  idle.clear();
  std::printf("slowest beside 300 idle connections: %lld ms\n", static_cast<long long>(slowest.count()));

  // 200 connections, each closed and opened again as soon as it is found dropped (bounded loop).
  std::atomic<bool> done{false};
  std::thread reopener([&] {
    std::vector<int> fds(200, -1);
    for (int round = 0; round < 2000 && !done; ++round) {
      for (int& fd : fds) {
        pollfd p{fd, POLLIN, 0};
        if (fd >= 0 && ::poll(&p, 1, 0) == 0) continue;
        if (fd >= 0) ::close(fd);
        fd = Connect(port);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  });
  slowest = {};
  normalRequests(20);
  done = true;
  reopener.join();
  std::printf("slowest beside 200 reopening connections: %lld ms\n", static_cast<long long>(slowest.count()));

  // 500 requests a second from 10 callers for 2 s (1,000 requests).
  std::atomic<int> answered{0}, lost{0};
  std::vector<std::thread> flood;
  for (int caller = 0; caller < 10; ++caller) {
    flood.emplace_back([&] {
      const auto begin = Clock::now();
      for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_until(begin + i * std::chrono::milliseconds(20));
        const int status = testing::HttpCall(port, "GET", "/?" + t_, "", "", std::chrono::seconds(20)).status;
        (status == 200 || status == 503 ? answered : lost)++;
      }
    });
  }
  slowest = {};
  normalRequests(20);
  for (auto& t : flood) t.join();
  std::printf("slowest beside the flood: %lld ms\n", static_cast<long long>(slowest.count()));
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(answered, 1000);

  // The stream outlived it all and still tells of a change.
  ASSERT_TRUE(driver_->Press(1000)["ok"].AsBool());
  std::string last;
  for (std::string e = events.Next(); !e.empty(); e = events.Next(std::chrono::seconds(2))) last = e;
  EXPECT_EQ(last, StateOf(Get("/?" + t_).body));
  EXPECT_EQ(bridge_->streams(), 1);
}

// The streams have a place of their own, bounded: one too many is told to come back later.
TEST_F(BridgeTest, RefusesOneEventStreamTooManyWithRetryAfter) {
  std::vector<std::unique_ptr<EventStream>> streams;
  for (int i = 0; i < 16; ++i) {
    streams.push_back(std::make_unique<EventStream>(bridge_->port(), "/events?" + t_));
    ASSERT_FALSE(streams.back()->Next().empty()) << i;
  }
  const std::string refused = RawCall(bridge_->port(), "GET /events?" + t_ + " HTTP/1.1\r\n\r\n");
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 503");
  EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos);
  streams.pop_back();
  EXPECT_TRUE(WaitUntil([&] { return bridge_->streams() == 15; }));
  EventStream again(bridge_->port(), "/events?" + t_);
  EXPECT_FALSE(again.Next().empty());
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


// A month calendar, a time picker and a picture window, rendered from a screen given by a stand-in
// for the program, and their buttons turned into the program's requests.
class BridgeDateControls : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto screen = Json::Parse(R"({"ok":true,"screen":{"screen":{"width":240,"height":320},
      "stack":[{"kind":"dialog","caption":"ダイアログ","controls":[
        {"id":1030,"kind":"monthcalendar","text":"","visible":true,"enabled":true,"rect":[6,9,234,171],
         "date":"2026-12-15","year":2026,"month":12,"days":31,"firstWeekday":2},
        {"id":1024,"kind":"timepicker","text":"9:05","visible":true,"enabled":true,"rect":[6,180,111,201],
         "hour":9,"minute":5}]}],
      "windows":[{"kind":"window","class":"SplashWindow","picture":"BITMAP/fixture_7","rect":[20,100,220,220]}]}})");
    ASSERT_TRUE(screen);
    screen_ = *screen;
    bridge_ = std::make_unique<BrowserBridge>(
        [this](const Json& r) {
          if (r["cmd"].AsString() == "screen") return screen_;
          sent_.push_back(r.Dump());
          return Json(Json::Object{{"ok", true}});
        },
        BrowserBridge::Options{});
  }
  HttpResponse Get(const std::string& path, std::map<std::string, std::string> query = {}) {
    query["t"] = bridge_->token();
    return bridge_->Handle(HttpRequest{"GET", path, query, {}, {}});
  }
  HttpResponse Post(std::map<std::string, std::string> form) {
    return bridge_->Handle(HttpRequest{"POST", "/act", {{"t", bridge_->token()}}, std::move(form), {}});
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  Json screen_;
  std::vector<std::string> sent_;
  std::unique_ptr<BrowserBridge> bridge_;
};

TEST_F(BridgeDateControls, RenderTheMonthGridThePickersFieldsAndThePicture) {
  const std::string page = Get("/").body;
  // 1 December 2026 is a Tuesday: two empty cells before it; the month has 31 days; the 15th is marked.
  EXPECT_TRUE(Has(page, "<tr><td></td><td></td><td><button name=\"do\" value=\"pick:1030:2026-12-01\">1</button>")) << page;
  EXPECT_TRUE(Has(page, "value=\"pick:1030:2026-12-31\""));
  EXPECT_FALSE(Has(page, "2026-12-32"));
  EXPECT_TRUE(Has(page, "value=\"pick:1030:2026-12-15\" class=\"sel\" aria-pressed=\"true\">15<"));
  EXPECT_TRUE(Has(page, "2026年12月"));
  EXPECT_TRUE(Has(page, "value=\"month:1030:-1\"") && Has(page, "value=\"month:1030:1\""));
  // The fields belong to forms of their own, after the screen's, so that Enter sends their button.
  EXPECT_TRUE(Has(page, "name=\"h:1024\" inputmode=\"numeric\" size=\"2\" value=\"9\""));
  EXPECT_TRUE(Has(page, "name=\"m:1024\" inputmode=\"numeric\" size=\"2\" value=\"05\""));
  const auto screenFormEnd = page.find("</form>");
  EXPECT_NE(page.find("<form id=\"k1024\"", screenFormEnd), std::string::npos);
  EXPECT_NE(page.find("<form id=\"k1030\"", screenFormEnd), std::string::npos);
  EXPECT_TRUE(Has(page, "<img class=\"picturewin\" src=\"/res?t=" + bridge_->token() + "&amp;n=BITMAP%2Ffixture_7\""));
  // Gone from the screen, gone from the page.
  Json shown = screen_["screen"];
  shown.Set("windows", Json(Json::Array{}));
  screen_.Set("screen", std::move(shown));
  EXPECT_FALSE(Has(Get("/").body, "picturewin"));
}

TEST_F(BridgeDateControls, TheirButtonsBecomeRequestsAndMalformedOnesAreRefused) {
  EXPECT_EQ(Post({{"do", "pick:1030:2026-12-24"}}).status, 303);
  EXPECT_EQ(Post({{"do", "month:1030:-1"}}).status, 303);
  EXPECT_EQ(Post({{"do", "time:1024"}, {"h:1024", "9"}, {"m:1024", "05"}}).status, 303);
  // What is not a number goes on as one the picker refuses.
  EXPECT_EQ(Post({{"do", "time:1024"}, {"h:1024", "ab"}, {"m:1024", "5"}}).status, 303);
  EXPECT_EQ(Post({{"do", "time:1024"}, {"h:1024", "123"}, {"m:1024", ""}}).status, 303);
  EXPECT_EQ(sent_, (std::vector<std::string>{
                       R"({"cmd":"pick","day":24,"id":1030,"month":12,"year":2026})",
                       R"({"cmd":"month","id":1030,"months":-1})",
                       R"({"cmd":"time","hour":9,"id":1024,"minute":5})",
                       R"({"cmd":"time","hour":-1,"id":1024,"minute":5})",
                       R"({"cmd":"time","hour":-1,"id":1024,"minute":-1})",
                   }));
  sent_.clear();
  for (const char* bad : {"pick:1030:2026-1-24", "pick:1030:20261224xx", "pick:1030:abcd-12-24", "month:1030:2",
                          "month:1030"}) {
    EXPECT_EQ(Post({{"do", bad}}).status, 400) << bad;
  }
  EXPECT_TRUE(sent_.empty());
}

TEST_F(BridgeDateControls, ServesOnlyTheProgramsBitmaps) {
  const fs::path folder = fs::temp_directory_path() / ("karavel-bridge-res-" + std::to_string(::getpid()));
  fs::create_directories(folder / "BITMAP");
  fs::create_directories(folder / "TEXT");
  // The smallest BMP: headers for a 1 x 1 picture at 24 bits, and its one padded row.
  std::string bmp = "BM";
  const unsigned char header[52] = {58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
  bmp.append(reinterpret_cast<const char*>(header), sizeof header);
  bmp.append("\xff\x00\x00\x00", 4);
  std::ofstream(folder / "BITMAP/fixture_7", std::ios::binary) << bmp;
  std::ofstream(folder / "BITMAP/fixture_8") << "not a picture";
  std::ofstream(folder / "TEXT/165") << "table";
  platform::SetResourceFolder(folder);
  const HttpResponse picture = Get("/res", {{"n", "BITMAP/fixture_7"}});
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.contentType, "image/bmp");
  EXPECT_EQ(picture.body, bmp);
  for (const char* name : {"BITMAP/fixture_8", "TEXT/165", "BITMAP/../TEXT/165", "BITMAP/fixture_9", ""}) {
    EXPECT_EQ(Get("/res", {{"n", name}}).status, 404) << name;
  }
  platform::SetResourceFolder({});
  fs::remove_all(folder);
}

}  // namespace
}  // namespace karavel::ui
