// karavel_translate: one translation through the engine's own protocol, from the shell.
//
//   karavel_translate [--device DIR] [--data DATA_DIRECTORY] [--raw] [--close] TEXT...
//
// Each TEXT is one line of the request (the lines are joined by CR LF). Prints the Chinese half
// and the pinyin half (or, with --raw, the reply as it stands); --close closes the engine after.
// An engine this starts keeps running for the next request, with the client's standard output and
// error: a caller that reads the output through a pipe should use --close.
#include <cstdio>
#include <cstring>
#include <string>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/process.h"
#include "translation_client.h"

namespace {

using karavel::Utf16ToUtf8;
using karavel::Utf8ToUtf16;

int Usage() {
  std::fprintf(stderr, "usage: karavel_translate [--device DIR] [--data DATA_DIRECTORY] [--raw] [--close] TEXT...\n");
  return 2;
}

// A half's lines on lines of their own.
std::string ForTerminal(const std::u16string& half) {
  std::string text = Utf16ToUtf8(half);
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  karavel::platform::InitProcess(argc, argv);
  std::u16string data;
  std::u16string request;
  bool raw = false;
  bool close = false;
  bool haveText = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--device" || arg == "--data") && i + 1 < argc) {
      if (arg == "--device") karavel::platform::SetDeviceRoot(argv[++i]);
      else data = Utf8ToUtf16(argv[++i]);
    } else if (arg == "--raw") {
      raw = true;
    } else if (arg == "--close") {
      close = true;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      if (haveText) request += u"\r\n";
      request += Utf8ToUtf16(arg);
      haveText = true;
    }
  }
  if (!haveText) return Usage();
  if (data.empty()) data = karavel::translate::DefaultDataDirectory();

  karavel::translate::TranslationClient client;
  const karavel::translate::ClientResult result = client.Translate(request, data);
  if (close) client.CloseEngine();
  if (result.cut) std::fprintf(stderr, "karavel_translate: warning: %s\n", karavel::translate::CutWarning().c_str());
  if (result.status != karavel::translate::ClientStatus::Replied) {
    std::fprintf(stderr, "karavel_translate: %s\n", karavel::translate::StatusText(result.status));
    return 1;
  }
  if (raw) {
    std::printf("%s\t%s\n", Utf16ToUtf8(result.reply.chinese).c_str(), Utf16ToUtf8(result.reply.pinyin).c_str());
  } else {
    std::printf("Chinese: %s\nPinyin:  %s\n", ForTerminal(result.reply.chinese).c_str(),
                ForTerminal(result.reply.pinyin).c_str());
  }
  return 0;
}
