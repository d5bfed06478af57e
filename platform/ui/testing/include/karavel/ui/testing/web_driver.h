#pragma once
// A real headless browser for the end-to-end tests: Debian's chromium driven through chromedriver
// (WebDriver). Every call is bounded in time.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "karavel/ui/json.h"
#include "karavel/ui/testing/http_client.h"

namespace karavel::ui::testing {

inline constexpr const char* kChromium = "/usr/bin/chromium";
inline constexpr const char* kChromeDriver = "/usr/bin/chromedriver";
inline constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

inline int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// A chromedriver process and one browser session in it.
class WebDriver {
 public:
  bool Start() {
    port_ = FreePort();
    std::string portArg = "--port=" + std::to_string(port_);
    char* argv[] = {const_cast<char*>(kChromeDriver), portArg.data(), nullptr};
    if (::posix_spawn(&pid_, kChromeDriver, nullptr, nullptr, argv, environ) != 0) return false;
    for (int i = 0; i < 100; ++i) {
      auto status = HttpCall(port_, "GET", "/status", "", "", std::chrono::seconds(2));
      if (status.status == 200 && status.body.find("\"ready\":true") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Json caps = Json::Parse(std::string(R"({"capabilities":{"alwaysMatch":{"browserName":"chrome",)") +
                            R"("goog:chromeOptions":{"binary":")" + kChromium +
                            R"(","args":["--headless=new","--no-sandbox","--disable-gpu","--disable-dev-shm-usage",)"
                            R"("--window-size=400,600"]}}}})")
                    .value();
    Json reply = Call("POST", "/session", caps);
    session_ = reply["value"]["sessionId"].AsString();
    if (session_.empty()) return false;
    Call("POST", "/timeouts", Json::Parse(R"({"pageLoad":20000,"script":10000,"implicit":2000})").value());
    return true;
  }
  ~WebDriver() {
    if (!session_.empty()) HttpCall(port_, "DELETE", "/session/" + session_, "", "", std::chrono::seconds(10));
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status;
      ::waitpid(pid_, &status, 0);
    }
  }

  Json Call(const std::string& method, const std::string& path, const Json& body = Json(Json::Object{})) {
    const std::string target = session_.empty() || path == "/session" ? path : "/session/" + session_ + path;
    auto reply = HttpCall(port_, method, target, method == "GET" ? "" : body.Dump(), "application/json",
                          std::chrono::seconds(30));
    return Json::Parse(reply.body).value_or(Json());
  }
  void Go(const std::string& url) { Call("POST", "/url", Json(Json::Object{{"url", url}})); }
  std::string Find(const std::string& css) {
    Json r = Call("POST", "/element", Json(Json::Object{{"using", "css selector"}, {"value", css}}));
    return r["value"][kElementKey].AsString();
  }
  std::string FindXPath(const std::string& path) {
    Json r = Call("POST", "/element", Json(Json::Object{{"using", "xpath"}, {"value", path}}));
    return r["value"][kElementKey].AsString();
  }
  // False when the click did not happen (the element went with a page the browser replaced).
  bool Click(const std::string& element) {
    return !Call("POST", "/element/" + element + "/click")["value"]["error"].IsString();
  }
  std::string Attribute(const std::string& element, const std::string& name) {
    return Call("GET", "/element/" + element + "/attribute/" + name)["value"].AsString();
  }
  void EnterFrame(const std::string& element) {
    Call("POST", "/frame", Json(Json::Object{{"id", Json(Json::Object{{kElementKey, element}})}}));
  }
  void LeaveFrames() { Call("POST", "/frame", Json(Json::Object{{"id", nullptr}})); }
  void Clear(const std::string& element) { Call("POST", "/element/" + element + "/clear"); }
  void SendKeys(const std::string& element, const std::string& text) {
    Call("POST", "/element/" + element + "/value", Json(Json::Object{{"text", text}}));
  }
  std::string Css(const std::string& element, const std::string& property) {
    return Call("GET", "/element/" + element + "/css/" + property)["value"].AsString();
  }
  // The element's rectangle as {x, y, width, height} in CSS pixels.
  Json Rect(const std::string& element) { return Call("GET", "/element/" + element + "/rect")["value"]; }
  std::string Source() { return Call("GET", "/source")["value"].AsString(); }

  // The page follows the program by itself: these wait for what a step should bring, without a
  // reload, each up to `limit` (generous: the machine may be loaded).
  static constexpr std::chrono::seconds kWaitLimit{30};
  // The element (in the top page) once it is there; empty when it never came.
  std::string WaitFor(const std::string& css, std::chrono::seconds limit = kWaitLimit) {
    return Poll(limit, [&] { return Find(css); });
  }
  // A page that shows the wait cursor is replaced when the work ends: the waits take nothing from
  // it. (Leaves any frame.)
  bool Busy() {
    LeaveFrames();
    return Execute("return document.querySelector('.busy') !== null").AsBool(true);
  }
  // Clicks the element once it is there; tried again when the page was replaced under the click.
  bool ClickOn(const std::string& css, std::chrono::seconds limit = kWaitLimit) {
    return !Poll(limit, [&] {
              const std::string element = Find(css);
              return !element.empty() && Click(element) ? element : std::string();
            }).empty();
  }
  // Inside the frame of the page's HTML view: the element once it is there, with the browser left
  // inside that frame; empty (and back at the top) when it never came. The frame is looked up
  // afresh each time, since a new page in the view brings a new frame.
  std::string WaitInFrame(const std::string& css, std::chrono::seconds limit = kWaitLimit) {
    return Poll(limit, [&] {
      LeaveFrames();
      const std::string frame = Find("iframe");
      if (frame.empty()) return std::string();
      EnterFrame(frame);
      std::string element = Find(css);
      if (element.empty()) LeaveFrames();
      return element;
    });
  }
  // True once the top page's source (or, with `inFrame`, the view's) holds every text.
  bool WaitForText(const std::vector<std::string>& texts, bool inFrame = false,
                   std::chrono::seconds limit = kWaitLimit) {
    return !Poll(limit, [&]() -> std::string {
              LeaveFrames();
              if (inFrame) {
                const std::string frame = Find("iframe");
                if (frame.empty()) return "";
                EnterFrame(frame);
              }
              const std::string source = Source();
              LeaveFrames();
              for (const auto& text : texts) {
                if (source.find(text) == std::string::npos) return "";
              }
              return "found";
            }).empty();
  }
  std::string Screenshot() { return Call("GET", "/screenshot")["value"].AsString(); }
  // Keeps a screenshot as a PNG file in the tests' output folder ("screenshots" beside the test
  // program), for a person to look at.
  void KeepScreenshot(const std::string& name) {
    const std::string encoded = Screenshot();
    std::string png;
    int bits = 0, value = 0;
    for (char c : encoded) {
      const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      const char* at = c == 0 ? nullptr : std::strchr(digits, c);
      if (!at) continue;
      value = (value << 6) | static_cast<int>(at - digits);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        png += static_cast<char>((value >> bits) & 0xFF);
      }
    }
    std::error_code ec;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    std::filesystem::create_directories(folder, ec);
    std::ofstream(folder / (name + ".png"), std::ios::binary) << png;
  }
  // Screenshots of the page as it is in a handheld's 240×320 window and a desktop's 1280×800
  // ("<name>-240x320", "<name>-1280x800"); the window is then as the session began.
  void KeepScreenshots(const std::string& name) {
    for (const auto& [width, height] : {std::pair(240, 320), std::pair(1280, 800)}) {
      SetWindowSize(width, height);
      KeepScreenshot(name + "-" + std::to_string(width) + "x" + std::to_string(height));
    }
    SetWindowSize(400, 600);
  }
  void SetWindowSize(int width, int height) {
    Call("POST", "/window/rect", Json(Json::Object{{"width", width}, {"height", height}}));
  }
  // Runs a function body in the page (the test's own look at it, as the browser's tools run it)
  // and gives what it returns.
  Json Execute(const std::string& body) {
    return Call("POST", "/execute/sync", Json(Json::Object{{"script", body}, {"args", Json(Json::Array{})}}))["value"];
  }

 private:
  std::string Poll(std::chrono::seconds limit, const std::function<std::string()>& look) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::string found = Busy() ? std::string() : look();
      if (!found.empty() || std::chrono::steady_clock::now() > deadline) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  int port_ = 0;
  pid_t pid_ = -1;
  std::string session_;
};

}  // namespace karavel::ui::testing

// CI installs both: there a missing browser is a broken set-up, not a reason to pass.
#define SKIP_WITHOUT_A_BROWSER()                                                                                  \
  if (::access(::karavel::ui::testing::kChromium, X_OK) != 0 ||                                                   \
      ::access(::karavel::ui::testing::kChromeDriver, X_OK) != 0) {                                               \
    const char* ci = std::getenv("CI");                                                                           \
    if (ci != nullptr && std::string(ci) == "true") FAIL() << "chromium or chromedriver is missing under CI";      \
    GTEST_SKIP() << "chromium and chromedriver are not installed";                                                \
  }
