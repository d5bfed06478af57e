#pragma once
// The automation socket of a program: a Unix-domain socket over which a front end (the headless
// driver of the tests, the browser bridge) reads the screen and gives input.
//
// Protocol: one JSON object per line each way. A request {"cmd": ..., ...} is run on the UI thread;
// its reply is sent when the UI thread is next idle, i.e. after the input has had its effect
// (a dialog it opened is waiting for input, or the dialog it closed is gone). Replies are
// {"ok": true, ...} or {"ok": false, "error": text}. When the program ends the socket closes.
//
// Commands: screen; press {id}; menu {command}; type {id, text}; choose {id, index};
// release {id} (a trackbar's thumb let go); pick {id, year, month, day} (a calendar's day);
// month {id, months} (a calendar's previous or next month); time {id, hour, minute} (a picker's
// value); key {vk}; link {target};
// answer {button: 1 OK, 2 Cancel, 6 Yes, 7 No}; select {text} (the HTML
// view's selection); hold {x, y} (tap and hold); dismiss (a popup menu; "menu" chooses in it);
// rotate; restore; and what the program adds (advance, suspend ...).
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "karavel/ui/dialog.h"
#include "karavel/ui/json.h"

namespace karavel::ui {

// The environment variable naming the socket a program should serve; read once and removed, so
// that the programs it starts do not take the same socket. A program started that way belongs to
// its front end: when the last front end hangs up, the program ends through its own exit path (as
// it does on SIGTERM, SIGINT or SIGHUP), so that a test or a bridge that dies leaves no program
// behind and nothing unsaved.
inline constexpr const char* kAutomationEnv = "KARAVEL_AUTOMATION";
// Set for the programs that a program with a front end starts: each of them serves a socket of
// its own, StartedProgramSocket, which a front end attaches to by the program's name. Such a
// program does not end with its front end.
inline constexpr const char* kFrontEndEnv = "KARAVEL_FRONT_END";
// <device run folder>/automation/<program>-<pid>.sock ("setwick-4711.sock").
std::filesystem::path StartedProgramSocket(std::string_view program, int pid);

struct PendingList;

class AutomationServer {
 public:
  using Command = std::function<Json(const Json& request)>;

  AutomationServer(UiThread& ui, std::filesystem::path socketPath);
  ~AutomationServer();

  // The server named by KARAVEL_AUTOMATION; for a program started by one with a front end, its
  // own socket under the device's run folder; nullptr when neither applies.
  static std::unique_ptr<AutomationServer> FromEnvironment(UiThread& ui);

  bool listening() const { return listenFd_ >= 0; }
  // Adds a command run on the UI thread; its result becomes the reply (with "ok" added).
  void AddCommand(const std::string& name, Command command);

 private:
  void AcceptLoop();
  void Serve(int fd);
  Json Run(const Json& request);
  bool AnswerPending();
  void WatchStopSignals();
  // Ends the program's session on its UI thread (UiThread::EndSession).
  void EndSession();

  UiThread& ui_;
  std::filesystem::path path_;
  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  std::map<std::string, Command> commands_;
  std::thread acceptThread_;
  std::thread signalThread_;
  std::atomic<bool> stopping_{false};
  bool endWithLastClient_ = false;
  std::shared_ptr<PendingList> pending_;
};

// The client side: one connection, one request at a time, each bounded in time.
class AutomationClient {
 public:
  AutomationClient() = default;
  ~AutomationClient();
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;

  bool Connect(const std::filesystem::path& socketPath);
  bool connected() const { return fd_ >= 0; }
  // The reply, or nullopt when the program closed the socket or did not answer in time.
  std::optional<Json> Request(const Json& request, std::chrono::milliseconds timeout);
  void Close();

 private:
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace karavel::ui
