// A small program the platform's process tests start. Its command line names what it does:
//   echo <anything>          writes its whole raw command line, UTF-8, to the device file \child-cmdline.txt
//   window <class>           a top-level window <class> titled "child" (see ChildProc), until closed
//   map-write <name> <text>  writes <text> (UTF-16) into a new 1024-byte mapping, then runs window MapChild
//   hold-mutex <name>        creates and owns the named mutex, then runs window MutexChild
//   stall                    a window StallChild that is never served (the program sleeps 20 s)
//   write-loop <path>        replaces the device file <path> with 256 KiB over and over (20 s)
//   stdio                    writes what its standard input, output and error are open on, one per line,
//                            to the device file \child-stdio.txt
// Every loop gives up after 20 s without messages, so a forgotten child ends by itself.
#include <chrono>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <string>

#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/named_objects.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"

namespace {

using namespace karavel::platform;

constexpr unsigned kPing = kWmUser + 1;  // send kPong(lParam) to window wParam, answer its result + 1
constexpr unsigned kPong = kWmUser + 2;
constexpr unsigned kPost = kWmUser + 3;  // post kPong(lParam) to window wParam

std::intptr_t ChildProc(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case kPing:
      return SendMessage(static_cast<WindowHandle>(wParam), kPong, static_cast<std::uintptr_t>(lParam)) + 1;
    case kPost:
      PostMessage(static_cast<WindowHandle>(wParam), kPong, static_cast<std::uintptr_t>(lParam));
      return 0;
    case kWmDestroy:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

int RunWindow(const std::u16string& className) {
  WindowOptions options;
  options.className = className;
  options.title = u"child";
  options.proc = ChildProc;
  if (CreateWindow(options) == 0) return 4;
  Message m;
  for (;;) {
    const auto got = GetMessageWithin(m, 20000);
    if (!got) return 3;
    if (!*got) return static_cast<int>(m.wParam);
    DispatchMessage(m);
  }
}

int MapWrite(const std::u16string& name, const std::u16string& text) {
  bool existed = true;
  auto mapping = FileMapping::Create(name, 1024, &existed);
  if (!mapping || existed) return 5;
  MappedView view = mapping->MapView(true);
  if (!view || (text.size() + 1) * 2 > view.size()) return 6;
  std::memcpy(view.data(), text.c_str(), (text.size() + 1) * 2);
  view.Unmap();
  return RunWindow(u"MapChild");
}

int HoldMutex(const std::u16string& name) {
  bool existed = true;
  auto mutex = NamedMutex::Create(name, true, &existed);
  if (!mutex || existed) return 5;
  return RunWindow(u"MutexChild");
}

int WriteLoop(const std::u16string& path) {
  const std::string bytes(256 * 1024, 'k');
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (!WriteFileBytes(path, bytes)) return 5;
  }
  return 0;
}

std::string OpenedAs(int fd) {
  char target[512] = {};
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string("closed");
}

}  // namespace

int main(int argc, char** argv) {
  InitProcess(argc, argv);
  const std::u16string line = CommandLine();
  const auto first = line.find(u' ');
  const std::u16string mode = line.substr(0, first);
  const std::u16string rest = first == std::u16string::npos ? u"" : line.substr(first + 1);
  const auto second = rest.find(u' ');
  const std::u16string arg = rest.substr(0, second);
  const std::u16string tail = second == std::u16string::npos ? u"" : rest.substr(second + 1);
  if (mode == u"echo") return WriteFileBytes(u"\\child-cmdline.txt", karavel::Utf16ToUtf8(line)) ? 0 : 1;
  if (mode == u"window") return RunWindow(arg);
  if (mode == u"map-write") return MapWrite(arg, tail);
  if (mode == u"hold-mutex") return HoldMutex(arg);
  if (mode == u"write-loop") return WriteLoop(arg);
  if (mode == u"stdio") {
    return WriteFileBytes(u"\\child-stdio.txt", OpenedAs(0) + "\n" + OpenedAs(1) + "\n" + OpenedAs(2) + "\n") ? 0 : 1;
  }
  if (mode == u"stall") {
    WindowOptions options;
    options.className = u"StallChild";
    options.title = u"child";
    if (CreateWindow(options) == 0) return 4;
    std::this_thread::sleep_for(std::chrono::seconds(20));
    return 0;
  }
  return 2;
}
