/*
 * Serves a line-by-line JSON protocol on a Unix domain socket, through which another process
 * drives the UI, and holds the client side of it. An accept thread gives each admitted connection
 * a thread of its own, which reads a line, posts the command to the UI thread and waits. The reply
 * goes out once the idle hook has marked the request answered, so that a client sees the program
 * settled. The connection threads, the UI thread and the destructor share the pending list under
 * its one mutex.
 */
#include "karavel/ui/automation.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/process.h"
#include "socket_loop.h"

namespace karavel::ui {

namespace {

constexpr std::size_t kMaxLine = 1 << 20;
// How long a request may wait for the program to become idle again.
constexpr auto kIdleWait = std::chrono::seconds(60);

bool FillAddress(const std::filesystem::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string s = path.string();
  // sun_path must also hold the closing NUL: with Linux's 108 bytes a path of 107 still fits, and
  // one of 108 is refused rather than cut.
  if (s.empty() || s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

bool WriteAll(int fd, const std::string& data) { return internal::SendAll(fd, data); }

// Reads one line (without its LF) within the deadline; nullopt on close, error, overlong or late.
std::optional<std::string> ReadLine(int fd, std::string& buffer, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Bytes after the LF stay in the buffer for the next call, so a connection must keep using the
    // same buffer: "a\nb" gives "a" and leaves "b".
    auto lf = buffer.find('\n');
    if (lf != std::string::npos) {
      std::string line = buffer.substr(0, lf);
      buffer.erase(0, lf + 1);
      return line;
    }
    if (buffer.size() > kMaxLine) return std::nullopt;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    // Waits in slices of at most a second, then works out the time left again; a timeout or an
    // interrupting signal only goes round the loop.
    int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (r <= 0) continue;
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

// The kernel records these credentials when the peer connects, so they are not the peer's own
// claim; when they cannot be read, the peer counts as another user.
bool SamePeerUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

Json Error(const std::string& text) {
  Json j;
  j.Set("ok", false);
  j.Set("error", text);
  return j;
}

Json Ok() {
  Json j;
  j.Set("ok", true);
  return j;
}

// A number of a date or time: a huge one stays out of range instead of wrapping into it.
int Bounded(const Json& value, std::int64_t fallback = 0) {
  // For example 4294967308 cast straight to int would become 12, a valid month; clamped first it
  // is 1000000.
  return static_cast<int>(std::clamp<std::int64_t>(value.AsInt(fallback), -1000000, 1000000));
}

Json Done(bool accepted, const char* refusal) { return accepted ? Ok() : Error(refusal); }

HtmlView* VisibleHtmlView(Dialog& dialog) {
  for (const auto& c : dialog.controls()) {
    if (c->kind() == ControlKind::HtmlView && c->visible) return static_cast<HtmlView*>(c.get());
  }
  return nullptr;
}

// Stop signals (SIGTERM, SIGINT, SIGHUP) of a program served by a front end: the handler only
// writes to a pipe; a thread reads it and ends the session on the UI thread, so that the program
// leaves through its own exit path (saving, unregistering) rather than at once. A second signal
// of the same kind ends the process as usual.
int g_signalPipe[2] = {-1, -1};
constexpr char kStopSignal = 1, kStopWatching = 0;

void OnStopSignal(int signal) {
  std::signal(signal, SIG_DFL);
  const char c = kStopSignal;
  [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

// A request waiting for its reply.
struct Pending {
  // All four are guarded by PendingList::mutex. started is set just before the command runs,
  // finished together with result when it returns, answered by the idle hook; answered without
  // finished means that the command is still running.
  Json result;
  bool started = false;
  bool finished = false;
  bool answered = false;
};

// fds holds the open client sockets so that the destructor can shut them down; the thread that
// serves a socket closes it and takes it out under the mutex. connections keeps the threads until
// they are joined.
struct PendingList {
  std::mutex mutex;
  std::condition_variable answered;
  std::vector<std::shared_ptr<Pending>> items;
  std::vector<std::thread> connections;
  std::vector<int> fds;
};

AutomationServer::AutomationServer(UiThread& ui, std::filesystem::path socketPath)
    : ui_(ui), path_(std::move(socketPath)), pending_(std::make_shared<PendingList>()) {
  sockaddr_un addr{};
  if (!FillAddress(path_, addr)) return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
      ::pipe2(wakeFd_, O_CLOEXEC) != 0) {
    ::close(fd);
    return;
  }
  // Set before the accept thread starts, which reads it; a failure above returns with no thread
  // started and no idle hook added.
  listenFd_ = fd;
  ui_.SetExternalInput(true);
  ui_.AddIdleHook([this] { return AnswerPending(); });
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  WatchStopSignals();
}

void AutomationServer::WatchStopSignals() {
  // The pipe is one for the whole process: a second server finds it open, starts no signal thread
  // and so leaves the handlers alone in its destructor.
  if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
  signalThread_ = std::thread([this] {
    char c = kStopWatching;
    while (::read(g_signalPipe[0], &c, 1) == 1 && c == kStopSignal) EndSession();
  });
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, OnStopSignal);
}

void AutomationServer::EndSession() {
  ui_.Post([this] { ui_.EndSession(); });
}

AutomationServer::~AutomationServer() {
  stopping_ = true;
  if (signalThread_.joinable()) {
    // The handlers go before the pipe is closed; a late signal would otherwise write to a closed
    // descriptor, or to one reused for something else.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    const char c = kStopWatching;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
    signalThread_.join();
    for (int& fd : g_signalPipe) {
      ::close(fd);
      fd = -1;
    }
  }
  if (wakeFd_[1] >= 0) {
    char c = 0;
    [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(pending_->mutex);
    // shutdown wakes a thread blocked in poll or recv but leaves the descriptor open for Serve to
    // close.
    for (int fd : pending_->fds) ::shutdown(fd, SHUT_RDWR);
    // The threads are moved out and joined without the lock, since each needs the mutex to finish;
    // joining under it would deadlock.
    connections.swap(pending_->connections);
  }
  pending_->answered.notify_all();
  for (auto& t : connections) t.join();
  for (int fd : {listenFd_, wakeFd_[0], wakeFd_[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (listenFd_ >= 0) {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
}

std::filesystem::path StartedProgramSocket(std::string_view program, int pid) {
  return platform::RunFolder() / "automation" / (std::string(program) + "-" + std::to_string(pid) + ".sock");
}

// An explicit path wins; otherwise kFrontEndEnv set to "1" gives a socket named after the program
// and its process id, and without either there is no server.
std::unique_ptr<AutomationServer> AutomationServer::FromEnvironment(UiThread& ui) {
  const char* path = std::getenv(kAutomationEnv);
  if (path && *path) {
    std::string copy = path;
    ::unsetenv(kAutomationEnv);
    // The programs this one starts get front ends of their own.
    ::setenv(kFrontEndEnv, "1", 1);
    auto server = std::make_unique<AutomationServer>(ui, copy);
    server->endWithLastClient_ = true;
    return server;
  }
  const char* frontEnd = std::getenv(kFrontEndEnv);
  if (!frontEnd || std::string_view(frontEnd) != "1") return nullptr;
  const std::u16string module = platform::ModuleFileName();
  // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole name is used;
  // "\a\b.exe" gives "b.exe".
  const std::string program = platform::LinuxProgramName(module.substr(module.rfind(u'\\') + 1));
  std::error_code ec;
  const std::filesystem::path socket = StartedProgramSocket(program.empty() ? "program" : program, ::getpid());
  std::filesystem::create_directories(socket.parent_path(), ec);
  return std::make_unique<AutomationServer>(ui, socket);
}

// A second handler of the same name replaces the first. Run looks here before its own commands, so
// a name such as "rotate" added here takes over the built-in one.
void AutomationServer::AddCommand(const std::string& name, Command command) {
  commands_[name] = std::move(command);
}

void AutomationServer::AcceptLoop() {
  internal::AcceptConnections(listenFd_, wakeFd_[0], stopping_, [this](int fd) {
    if (!SamePeerUser(fd)) {
      ::close(fd);
      return;
    }
    std::lock_guard lock(pending_->mutex);
    pending_->fds.push_back(fd);
    pending_->connections.emplace_back([this, fd] { Serve(fd); });
  });
}

void AutomationServer::Serve(int fd) {
  std::string buffer;
  while (!stopping_) {
    auto line = ReadLine(fd, buffer, std::chrono::steady_clock::now() + std::chrono::hours(24));
    if (!line) break;
    auto request = Json::Parse(*line);
    Json reply;
    if (!request || !request->IsObject()) {
      reply = Error("not a JSON object");
    } else {
      auto pending = std::make_shared<Pending>();
      {
        std::lock_guard lock(pending_->mutex);
        pending_->items.push_back(pending);
      }
      ui_.Post([this, pending, req = *request] {
        {
          std::lock_guard lock(pending_->mutex);
          pending->started = true;
        }
        Json result = Run(req);
        std::lock_guard lock(pending_->mutex);
        pending->result = std::move(result);
        pending->finished = true;
      });
      std::unique_lock lock(pending_->mutex);
      bool answered = pending_->answered.wait_for(lock, kIdleWait, [&] { return pending->answered || stopping_; });
      // A command still running when the program went idle, such as a press whose handler waits in
      // a message box, is answered with a plain ok, and its later result is dropped. After 60
      // seconds, or when the server stops, an unanswered request gets the error.
      reply = !answered || !pending->answered ? Error("the program did not become idle")
              : pending->finished            ? pending->result
                                             : Ok();
    }
    if (!WriteAll(fd, reply.Dump() + "\n")) break;
  }
  // Closing and erasing under one lock keeps the destructor from shutting down a number that the
  // system has already given to another descriptor.
  std::lock_guard lock(pending_->mutex);
  ::close(fd);
  std::erase(pending_->fds, fd);
  // The program belongs to its front end: without one it ends, through its own exit path.
  if (endWithLastClient_ && pending_->fds.empty() && !stopping_) EndSession();
}

// Called from the idle hook. Requests posted but not begun stay in the list for a later round;
// answered ones leave it, and the waiting thread's own pointer keeps them alive.
bool AutomationServer::AnswerPending() {
  std::lock_guard lock(pending_->mutex);
  bool any = false;
  for (auto& p : pending_->items) {
    if (p->started && !p->answered) {
      p->answered = true;
      any = true;
    }
  }
  std::erase_if(pending_->items, [](const auto& p) { return p->answered; });
  if (any) pending_->answered.notify_all();
  return false;
}

Json AutomationServer::Run(const Json& request) {
  const std::string& cmd = request["cmd"].AsString();
  if (auto it = commands_.find(cmd); it != commands_.end()) {
    Json result = it->second(request);
    if (result["ok"].IsNull()) result.Set("ok", true);
    return result;
  }
  // Answered before the checks below, so that the screen can be described also when the stack is
  // empty or a box or menu is open.
  if (cmd == "screen") {
    Json j = Ok();
    j.Set("screen", ui_.DescribeScreen());
    return j;
  }
  if (ui_.stack().empty()) return Error("nothing is on the screen");
  if (cmd == "answer") return Done(ui_.AnswerBox(static_cast<int>(request["button"].AsInt())), "no such box answer");
  if (ui_.stack().back().popup) {
    if (cmd == "menu") return Done(ui_.ChoosePopupItem(static_cast<int>(request["command"].AsInt())), "no such menu item");
    if (cmd == "dismiss") return Done(ui_.ChoosePopupItem(0), "no popup menu");
    return Error("a popup menu is open");
  }
  if (cmd == "rotate") {
    ui_.Rotate();
    return Ok();
  }
  Dialog* dialog = ui_.TopDialog();
  if (!dialog) return Error("a message box is waiting for an answer");
  const int id = static_cast<int>(request["id"].AsInt());
  if (cmd == "press") return Done(dialog->Press(id), "no such control to press");
  if (cmd == "menu") return Done(dialog->ChooseMenu(static_cast<int>(request["command"].AsInt())), "no such menu item");
  if (cmd == "type") return Done(dialog->Type(id, Utf8ToUtf16(request["text"].AsString())), "no such field");
  if (cmd == "choose") return Done(dialog->Choose(id, static_cast<int>(request["index"].AsInt())), "no such entry");
  if (cmd == "release") return Done(dialog->ReleaseTrackbar(id), "no such trackbar");
  if (cmd == "tap") return Done(dialog->TapListRow(id, static_cast<int>(request["row"].AsInt())), "no such row");
  if (cmd == "pick") {
    const CalendarDate day{Bounded(request["year"]), Bounded(request["month"]), Bounded(request["day"])};
    return Done(dialog->PickDate(id, day), "no such calendar, or no such day in its range");
  }
  if (cmd == "month") return Done(dialog->ShowMonth(id, Bounded(request["months"])), "no such month in the calendar's range");
  if (cmd == "time") {
    // A missing field becomes -1, so that it is not mistaken for midnight or the full hour.
    const ClockTime time{Bounded(request["hour"], -1), Bounded(request["minute"], -1)};
    return Done(dialog->SetTime(id, time), "no such time picker, or no such time");
  }
  if (cmd == "hold") {
    return Done(dialog->OnTapAndHold(static_cast<int>(request["x"].AsInt()), static_cast<int>(request["y"].AsInt())),
                "nothing takes a held tap there");
  }
  if (cmd == "key") {
    dialog->Key(static_cast<int>(request["vk"].AsInt()));
    return Ok();
  }
  if (cmd == "restore") {
    for (const auto& frame : ui_.stack()) {
      if (frame.dialog) frame.dialog->minimized = false;
    }
    return Ok();
  }
  HtmlView* view = VisibleHtmlView(*dialog);
  if (cmd == "link") {
    return Done(view && view->TapLink(Utf8ToUtf16(request["target"].AsString())), "no such link on the page");
  }
  if (cmd == "select") {
    if (!view) return Error("no page is shown");
    view->SetSelection(Utf8ToUtf16(request["text"].AsString()));
    return Ok();
  }
  return Error("unknown command");
}

// ---------------------------------------------------------------- client

AutomationClient::~AutomationClient() { Close(); }

bool AutomationClient::Connect(const std::filesystem::path& socketPath) {
  Close();
  sockaddr_un addr{};
  if (!FillAddress(socketPath, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  // Bytes left from an earlier connection would be read as the first reply of this one.
  buffer_.clear();
  return true;
}

std::optional<Json> AutomationClient::Request(const Json& request, std::chrono::milliseconds timeout) {
  if (fd_ < 0) return std::nullopt;
  if (!WriteAll(fd_, request.Dump() + "\n")) {
    Close();
    return std::nullopt;
  }
  auto line = ReadLine(fd_, buffer_, std::chrono::steady_clock::now() + timeout);
  if (!line) {
    // After a timeout the reply may still come and would be taken for the answer to the next
    // request, so the connection is given up; the caller has to call Connect again.
    Close();
    return std::nullopt;
  }
  return Json::Parse(*line);
}

void AutomationClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace karavel::ui
