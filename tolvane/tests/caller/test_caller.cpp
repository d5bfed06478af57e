// A caller of the engine in a process of its own, for the tests of several callers at once:
//
//   tolvane_test_caller "COUNT FIRST"
//
// sends COUNT requests "値段はN元です" for N = FIRST, FIRST + 1, ... through the shell client's
// library, each to the engine on the current device's data folder, and checks that the Chinese of
// every reply holds its own N and no other number. Prints one line:
//   replies R mismatched M failed F started S
// (S: the requests that started an engine) and exits with 0 only when every reply matched.
#include <cstdio>
#include <string>

#include "karavel/platform/codepage.h"
#include "karavel/platform/process.h"
#include "translation_client.h"

namespace {

constexpr std::u16string_view kDataDirectory = u"\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\";

// The ASCII digits of a text, run together.
std::string Digits(const std::u16string& text) {
  std::string digits;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') digits += static_cast<char>(c);
  }
  return digits;
}

}  // namespace

int main(int argc, char** argv) {
  karavel::platform::InitProcess(argc, argv);
  long count = 0;
  long first = 0;
  if (std::sscanf(karavel::Utf16ToUtf8(karavel::platform::CommandLine()).c_str(), "%ld %ld", &count, &first) != 2) {
    return 2;
  }
  karavel::translate::TranslationClient client;
  int replies = 0, mismatched = 0, failed = 0, started = 0;
  for (long n = first; n < first + count; ++n) {
    const std::string number = std::to_string(n);
    const auto result = client.Translate(karavel::Utf8ToUtf16("値段は" + number + "元です"), kDataDirectory);
    started += result.startedEngine ? 1 : 0;
    if (result.status != karavel::translate::ClientStatus::Replied) {
      ++failed;
      std::fprintf(stderr, "%ld: %s\n", n, karavel::translate::StatusText(result.status));
      continue;
    }
    ++replies;
    if (Digits(result.reply.chinese) != number) {
      ++mismatched;
      std::fprintf(stderr, "%ld: %s\n", n, karavel::Utf16ToUtf8(result.reply.chinese).c_str());
    }
  }
  std::printf("replies %d mismatched %d failed %d started %d\n", replies, mismatched, failed, started);
  return mismatched == 0 && failed == 0 ? 0 : 1;
}
