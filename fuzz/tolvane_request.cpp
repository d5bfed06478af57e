// The engine's request and reply as the mappings and the command line bring them: a request view
// of any bytes, a reply of any text, a command line of any text. Reading stays inside the view and
// the limits, cutting into sentences always moves on, and a reply read back is the one written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/tolvane/protocol.h"
#include "karavel/tolvane/sentences.h"

using namespace karavel::tolvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The request mapping's view, as the engine reads it.
  const std::vector<std::uint8_t> view(data, data + size);
  const std::u16string request = ReadMappedText(view.data(), view.size(), kRequestLimit);
  if (request.size() > kRequestLimit || request.size() > view.size() / 2) std::abort();

  // The engine cuts the request into sentences; every step takes something.
  std::u16string rest = request;
  for (std::size_t steps = 0; !rest.empty(); ++steps) {
    std::u16string sentence;
    const std::size_t next = SplitSentence(rest, sentence);
    if (next == 0 || next > rest.size() || steps >= request.size()) std::abort();
    rest.erase(0, next);
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 0;
  for (std::string_view line : SplitLines(bytes)) lines += line.size() + 2;
  if (lines > bytes.size() + 2) std::abort();

  // The same bytes as a reply and as the engine's command line.
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  if (const auto reply = SplitReply(text)) {
    const std::u16string composed = ComposeReply(reply->chinese, reply->pinyin);
    if (composed.size() > kReplyLimit || composed.find(u'\t') == std::u16string::npos) std::abort();
    std::vector<std::uint8_t> replyView(kMappingBytes);
    WriteMappedText(replyView.data(), replyView.size(), composed, kReplyLimit);
    // A high surrogate at the very end stands for a pair that was cut: the reader leaves it off.
    std::u16string expected = composed;
    if (!expected.empty() && expected.back() >= 0xD800 && expected.back() <= 0xDBFF) expected.pop_back();
    if (composed.find(u'\0') == std::u16string::npos &&
        ReadMappedText(replyView.data(), replyView.size(), kReplyLimit) != expected) {
      std::abort();
    }
  }
  const HandleArgument argument = ParseHandleArgument(text);
  if (argument.parsed && ParseHandleArgument(MakeHandleArgument(argument.dataDirectory, 77)).callerWindow != 77) {
    std::abort();
  }
  return 0;
}
