// karavel-speak [--device DIR] [--product FOLDER] [--wait SECONDS] [--close] TEXT...
// Asks the speech server to read the text (UTF-8; the arguments are joined by spaces) aloud, the
// way the companion programs ask it: the request file in the program folder, the server's window
// found or the server started with the product folder's ChTTSData folder, then UM_SPEAK. Waits
// (30 s unless told otherwise) for the end of the reading. Prints "started" and "finished" as the
// server reports them. --close ends the server afterwards. A server that ends in the middle of the
// reading is seen within a second. Exit code 0 once the reading finished, 1 when it did not start,
// 3 when it did not finish in time, 4 when the server ended before it finished, 2 for bad arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "karavel/companions/companion_app.h"
#include "karavel/companions/speech_client.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"

namespace {

using namespace karavel;
using Clock = std::chrono::steady_clock;

constexpr auto kServerLookInterval = std::chrono::milliseconds(250);

int Usage() {
  std::fprintf(stderr, "usage: karavel-speak [--device DIR] [--product FOLDER] [--wait SECONDS] [--close] TEXT...\n");
  return 2;
}

struct Reading {
  bool started = false;
  bool finished = false;
};

}  // namespace

int main(int argc, char** argv) {
  platform::InitProcess(argc, argv);
  std::u16string product;
  std::u16string text;
  long waitSeconds = 30;
  bool close = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--device" && hasValue) {
      platform::SetDeviceRoot(argv[++i]);
    } else if (arg == "--product" && hasValue) {
      product = Utf8ToUtf16(argv[++i]);
      if (!product.ends_with(u'\\')) product += u'\\';
    } else if (arg == "--wait" && hasValue) {
      char* end = nullptr;
      waitSeconds = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || waitSeconds < 0 || waitSeconds > 3600) return Usage();
    } else if (arg == "--close") {
      close = true;
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      text += (text.empty() ? u"" : u" ") + Utf8ToUtf16(arg);
    }
  }
  if (text.empty()) return Usage();
  if (product.empty() && companions::FindProductFolder(product) != companions::CardSearch::Found) {
    std::fprintf(stderr, "karavel-speak: no storage card holds Quilmera\\Karavel\\\n");
    return 1;
  }

  Reading reading;
  platform::WindowOptions options;
  options.className = u"KaravelSpeak";
  options.title = u"karavel-speak";
  options.proc = [&reading](platform::WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
    if (m == companions::kUmSpeakStarted && !reading.started) {
      reading.started = true;
      std::printf("started\n");
      std::fflush(stdout);
    } else if (m == companions::kUmSpeakFinished && !reading.finished) {
      reading.finished = true;
      std::printf("finished\n");
      std::fflush(stdout);
    }
    return platform::DefWindowProc(w, m, wp, lp);
  };
  const platform::WindowHandle window = platform::CreateWindow(options);
  if (window == 0) {
    std::fprintf(stderr, "karavel-speak: no window for the server's answers\n");
    return 1;
  }

  companions::SpeechClient client(u"karavel-speak");
  client.SetFolders(platform::OwnFolder(), product);
  client.RequestSpeech(window, text);
  const auto until = Clock::now() + std::chrono::seconds(waitSeconds);
  auto nextLook = Clock::now();
  bool serverEnded = false;
  while (reading.started && !reading.finished && Clock::now() < until) {
    platform::Message message;
    if (platform::GetMessageWithin(message, 50).value_or(false)) platform::DispatchMessage(message);
    // A server killed in the middle of a reading never says "finished": look whether it still runs.
    if (Clock::now() >= nextLook && !reading.finished) {
      nextLook = Clock::now() + kServerLookInterval;
      serverEnded = !platform::IsWindow(client.speechWindow());
      if (serverEnded) break;
    }
  }
  if (serverEnded) {
    std::fprintf(stderr, "karavel-speak: the speech server ended before the reading finished\n");
    platform::DestroyWindow(window);
    return 4;
  }
  if (close) {
    client.Exit();
  } else {
    client.StopSpeech();
  }
  platform::DestroyWindow(window);
  if (!reading.started) return 1;
  return reading.finished ? 0 : 3;
}
