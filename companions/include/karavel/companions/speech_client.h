#pragma once
// The companions' client of the speech server: writes the text into the request file, finds the
// server's window or starts the server, and asks it to speak; stops a reading before the next,
// and closes the server when the program ends. The named mutex "Sprakel_Reading" tells the other
// companion program that a reading is under way (a presence flag, never waited on).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "karavel/platform/named_objects.h"

namespace karavel::companions {

inline constexpr unsigned kUmSpeak = 0x400;
inline constexpr unsigned kUmSpeakCancel = 0x401;
inline constexpr unsigned kUmSpeakStarted = 0x4D98;
inline constexpr unsigned kUmSpeakFinished = 0x4D99;
inline constexpr std::u16string_view kSpeechWindowName = u"QUILMERA_SPRAKEL";
inline constexpr std::u16string_view kReadingMutexName = u"Sprakel_Reading";

class SpeechClient {
 public:
  // `caption`: the program's, for the client's message boxes ("Setwick", "Glossel").
  explicit SpeechClient(std::u16string caption) : caption_(std::move(caption)) {}

  // Where the request file and the server lie (own folder) and the server's data (product folder).
  void SetFolders(std::u16string_view ownFolder, std::u16string_view productFolder);

  // Asks the server to read `text` aloud for the dialog window `requester`.
  void RequestSpeech(std::uint32_t requester, std::u16string_view text);
  void StopSpeech();
  // At the program's end: closes the server it found and gives the mutex up.
  void Exit();

  std::uint32_t speechWindow() const { return speechWindow_; }
  bool holdsReadingMutex() const { return readingMutex_.has_value(); }
  std::u16string RequestFilePath() const { return ownFolder_ + u"Sprakel.tmp"; }

 private:
  bool WriteRequestFile(std::uint32_t requester, std::u16string_view text);
  std::uint32_t FindOrStartServer();
  void ReleaseReadingMutex();

  std::u16string caption_;
  std::u16string ownFolder_, productFolder_;
  std::uint32_t speechWindow_ = 0;
  bool requestWritten_ = false;
  std::optional<platform::NamedMutex> readingMutex_;
};

}  // namespace karavel::companions
