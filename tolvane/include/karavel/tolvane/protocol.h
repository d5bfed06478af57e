#pragma once
// The translation protocol between a caller (the phrase book, the shell client) and the engine:
// the request mapping "Tolvane_Jc", the reply mapping "Tolvane_Res", the two messages and the
// engine's command line "<data directory>/HANDLE=<caller window>".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "karavel/platform/window.h"

namespace karavel::tolvane {

// Class and title of the engine window (string resource 1 when the program carries it).
inline constexpr std::u16string_view kEngineWindowName = u"QUILMERA_TOLVANE";
inline constexpr std::size_t kWindowNameLimit = 17;
inline constexpr std::u16string_view kRequestMappingName = u"Tolvane_Jc";
inline constexpr std::u16string_view kReplyMappingName = u"Tolvane_Res";
inline constexpr std::size_t kMappingBytes = 1024;
// The engine reads at most this many characters of a request and writes at most this many of a
// reply (each with a terminator after it).
inline constexpr std::size_t kRequestLimit = 129;
inline constexpr std::size_t kReplyLimit = 511;

// Caller to engine, wParam kTranslateRequest: a request waits in "Tolvane_Jc".
inline constexpr unsigned kUmTranslate = platform::kWmUser + 1;
inline constexpr std::uintptr_t kTranslateRequest = 1;
// Engine to caller, wParam 0: the reply waits in "Tolvane_Res".
inline constexpr unsigned kUmTranslationReady = platform::kWmUser + 1;

inline constexpr std::u16string_view kHandleMarker = u"/HANDLE=";

struct HandleArgument {
  bool parsed = false;              // the command line held "/HANDLE="
  std::u16string dataDirectory;     // device path, used as a prefix of data file names
  platform::WindowHandle callerWindow = 0;
};
// The data directory is everything before the last "/HANDLE=" (paths may themselves hold "/");
// the caller window is the decimal number after it (0 when there is none or it is not a number).
HandleArgument ParseHandleArgument(std::u16string_view commandLine);
std::u16string MakeHandleArgument(std::u16string_view dataDirectory, platform::WindowHandle callerWindow);

// The reply text: the Chinese, one TAB, the pinyin; at most kReplyLimit units. When the two halves
// do not fit, each is cut at a character boundary and the TAB is always kept.
std::u16string ComposeReply(std::u16string_view chinese, std::u16string_view pinyin);
struct Reply {
  std::u16string chinese;
  std::u16string pinyin;
};
// nullopt when the text holds no TAB.
std::optional<Reply> SplitReply(std::u16string_view text);

// The NUL-terminated UTF-16LE text at the start of a mapped view, at most `limit` units (the view
// size always bounds it).
std::u16string ReadMappedText(const void* view, std::size_t viewBytes, std::size_t limit);
// Writes the text and its terminator, cut to fit `limit` units and the view.
void WriteMappedText(void* view, std::size_t viewBytes, std::u16string_view text, std::size_t limit);

// The longest prefix of `text` of at most `limit` units that does not split a surrogate pair or
// a CR LF.
std::size_t WholeUnitPrefix(std::u16string_view text, std::size_t limit);

}  // namespace karavel::tolvane
