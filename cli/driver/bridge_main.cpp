// karavel-bridge [--port N] [--once] PROGRAM [ARGS...]
//
// Starts PROGRAM (a program of this build, e.g. "wendrick") on the device named by KARAVEL_DEVICE,
// serves its screens to a web browser on 127.0.0.1 and prints the address with its token. A
// program it starts (the options program) is shown while its dialog is in front. It runs
// until the program ends or the bridge is interrupted. With --once it prints the address and the
// first screen and ends (stopping the program).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/files.h"
#include "karavel/platform/process.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/driver.h"
#include "karavel/ui/front_program.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// The first storage card's product folder, as a Linux path (empty when no card holds one).
std::filesystem::path ProductFolder() {
  for (const auto& card : karavel::platform::CurrentDeviceConfig().storageCards) {
    const std::string device = "\\" + card + "\\Quilmera\\Karavel";
    if (!karavel::platform::FileExists(karavel::Utf8ToUtf16(device))) continue;
    if (auto path = karavel::platform::ResolveDevicePath(device)) return *path;
  }
  return {};
}

int Usage() {
  std::cerr << "usage: karavel-bridge [--port N] [--once] PROGRAM [ARGS...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace karavel;
  int port = 0;
  bool once = false;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (std::strcmp(argv[i], "--once") == 0) once = true;
    else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      // 1-65535 only: a larger number would be cut into another port.
      const std::string text = argv[++i];
      if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return Usage();
      port = std::stoi(text);
      if (port < 1 || port > 65535) return Usage();
    }
    else return Usage();
  }
  if (i >= argc) return Usage();
  platform::InitProcess(argc, argv);

  ui::Driver::Options options;
  options.program = std::string(argv[i]).find('/') == std::string::npos ? platform::ExecutableFolder() / argv[i]
                                                                         : std::filesystem::path(argv[i]);
  options.args.assign(argv + i + 1, argv + argc);
  options.deviceRoot = platform::DeviceRoot();
  std::string error;
  auto driver = ui::Driver::Start(options, &error);
  if (!driver) {
    std::cerr << "karavel-bridge: " << error << "\n";
    return 1;
  }

  ui::BrowserBridge::Options bridgeOptions;
  bridgeOptions.productFolder = ProductFolder();
  // The shell's openings are recorded in the device's launch log; the bridge performs those of
  // this run that open a file (the help page) by offering it to the browser.
  const std::size_t launchesBefore = platform::RecordedLaunches().size();
  bridgeOptions.openedDocuments = [launchesBefore] {
    std::vector<std::string> documents;
    const auto launches = platform::RecordedLaunches();
    for (std::size_t k = launchesBefore; k < launches.size(); ++k) {
      const std::u16string& target = launches[k].target;
      if (launches[k].kind == platform::LaunchKind::ShellOpen && target.starts_with(u"file:")) {
        documents.push_back(Utf16ToUtf8(target.substr(5)));
      }
    }
    return documents;
  };
  bridgeOptions.resolve = [](const std::string& devicePath) { return platform::ResolveDevicePath(devicePath); };
  bridgeOptions.port = port;
  ui::FrontProgram front(std::move(driver), options.deviceRoot);
  ui::BrowserBridge bridge([&front](const ui::Json& request) { return front.Request(request); }, bridgeOptions);
  if (!bridge.Start()) {
    std::cerr << "karavel-bridge: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "Open " << bridge.Url() << " in a browser to use " << options.program.filename().string() << ".\n"
            << std::flush;
  ui::Driver& first = front.First();
  if (once) {
    std::cout << ui::ScreenAsText(first.Screen()) << std::flush;
    return 0;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!interrupted && first.running()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (auto code = first.WaitExit(std::chrono::milliseconds(0))) {
    std::cout << options.program.filename().string() << " ended with code " << *code << ".\n";
  }
  return 0;
}
