#pragma once
// The browser bridge: lets a person use a program in a web browser. An HTTP server on 127.0.0.1
// only, on a random port, that refuses every request without its random token. It renders the
// program's current screen as an HTML form (controls as form elements, soft keys as buttons with
// popups, a message box as an overlay) and the HTML view's last document in a frame, with links
// rewritten to the bridge's link route and device pictures served only from inside the product
// folder; a window that shows a picture (a splash screen) is shown over the screen while it lives.
// Documents the program had the shell open (its help page) are offered as links and served from
// the product folder alike. Only the screen page runs a script, the bridge's own (served by
// it, never inline): it follows a stream of server-sent events that tells it whenever what the
// screen shows has changed, and then fetches the new screen, so that a reply, a box or a page
// that comes without a click appears by itself. Every other page carries a content-security
// policy forbidding scripts.
//
// An action (a click) that starts long work returns after a short wait with the screen as it was
// and the program's wait cursor shown; the event stream brings the outcome. The server holds a
// bounded number of connections: a connection that has not sent its whole request within a short
// deadline is dropped, and when the table is full the oldest such idle connection makes room
// (an event stream is never idle); when every place is busy the answer is 503 with Retry-After.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "karavel/ui/json.h"

namespace karavel::ui {

struct HttpRequest {
  std::string method;                         // "GET", "POST"
  std::string path;                           // without the query
  std::map<std::string, std::string> query;   // decoded
  std::map<std::string, std::string> form;    // decoded urlencoded body
  std::set<std::string> repeatedQuery;        // query names given more than once
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::string location;  // for 303
  int retryAfter = 0;    // seconds, for 503
  bool script = false;   // the page runs the bridge's own script
  bool stream = false;   // the event stream: the connection stays open
};

// What the head of a request (up to its blank line) asks for. `refusal` is the status that
// answers it at once (400 for a malformed length, 413 for a body that is too large, 431 for a
// head that is too large, however it arrived), else 0.
struct HttpHead {
  std::string method;
  std::string target;
  std::size_t contentLength = 0;
  int refusal = 0;
};
HttpHead ParseHttpHead(std::string_view head);
// The request a head and its body make (the body is cut to its length); nullopt when the target
// is not an absolute path or holds a malformed escape.
std::optional<HttpRequest> MakeHttpRequest(const HttpHead& head, std::string_view body);

// The names that occur more than once in an urlencoded text.
std::set<std::string> RepeatedNames(std::string_view text);
// Decodes "%XX" and "+"; nullopt for a malformed escape.
std::optional<std::string> UrlDecode(std::string_view text);
std::string UrlEncode(std::string_view text);
std::map<std::string, std::string> ParseUrlEncoded(std::string_view text);
std::string HtmlEscape(std::string_view text);

// A readable text form of a screen, for terminals and logs.
std::string ScreenAsText(const Json& screen);

class BrowserBridge {
 public:
  // Sends one automation request to the program and gives its reply (null when it has ended).
  using Automation = std::function<Json(const Json& request)>;
  // Maps a device path ("\Storage Card\...") to a Linux path, or nullopt when refused.
  using DevicePathResolver = std::function<std::optional<std::filesystem::path>(const std::string& utf8)>;

  struct Options {
    std::filesystem::path productFolder;  // Linux path of the product folder; pictures only below it
    DevicePathResolver resolve;
    // Device paths of the documents the program asked the shell to open, oldest first.
    std::function<std::vector<std::string>()> openedDocuments;
    std::string token;                    // empty: a random one
    int port = 0;                         // 0: a random free port
  };

  // How long an action waits for the program before it returns with the wait cursor shown.
  static constexpr std::chrono::milliseconds kActionPatience{300};
  // How often the screen is looked at while a browser follows the event stream.
  static constexpr std::chrono::milliseconds kWatchInterval{40};

  BrowserBridge(Automation automation, Options options);
  ~BrowserBridge();

  // Binds 127.0.0.1 and serves on a thread of its own; false when the port cannot be bound or is
  // outside 0-65535.
  bool Start();
  void Stop();
  int port() const { return port_; }
  const std::string& token() const { return options_.token; }
  std::string Url() const;

  // One request, as the server thread handles it (public for tests).
  HttpResponse Handle(const HttpRequest& request);

  // What the server holds now (for tests): connections still sending their request, and event
  // streams.
  int idleConnections();
  int streams();

 private:
  struct Connection;
  // The program's screen, no older than the call: waits up to `patience` for a fresh one, then
  // gives the last one known (the program is busy). Also tells whether an action is running.
  Json CurrentScreen(std::chrono::milliseconds patience, bool* busy = nullptr);
  // The screen page as HTML with its state mark (a digest of what it shows).
  std::string RenderPage(const Json& screen, bool busy);
  void WatchLoop();
  bool RunAction(std::function<void()> action);
  HttpResponse ScreenPage();
  HttpResponse Act(const HttpRequest& request);
  void ApplyFields(const std::map<std::string, std::string>& form, int actionField);
  HttpResponse View();
  HttpResponse Link(const HttpRequest& request);
  // A picture (or, for documents, an HTML page) from inside the product folder.
  HttpResponse ProductFile(const HttpRequest& request, bool document);
  // A bitmap of the programs' resources (a window's picture).
  HttpResponse ProgramPicture(const HttpRequest& request);
  std::string RewriteDocument(const std::string& html, bool traditional) const;
  Json Ask(const Json& request);
  void ServeLoop();
  void Admit(int fd);
  void ServeConnection(const std::shared_ptr<Connection>& connection);
  void Stream(const std::shared_ptr<Connection>& connection);

  Automation automation_;
  Options options_;
  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::thread watcher_;
  std::atomic<bool> stopping_{false};

  // The connections, oldest first.
  std::mutex connectionsMutex_;
  std::condition_variable connectionsChanged_;
  std::list<std::shared_ptr<Connection>> connections_;
  int threads_ = 0;

  // The screen as last fetched, and the requests for a fresher one.
  std::mutex stateMutex_;
  std::condition_variable stateChanged_;
  Json screen_;
  std::uint64_t screensWanted_ = 0, screensFetched_ = 0;
  int actionsRunning_ = 0;
  std::string shownState_;  // the state mark of the page the screen makes now
};

}  // namespace karavel::ui
