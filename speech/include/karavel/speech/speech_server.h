#pragma once
// sprakel, the hidden speech server: one window that reads the text of the request file aloud
// through the speech host when a requester sends it UM_SPEAK, and tells the requester when the
// reading starts and ends.
//
// Request file Sprakel.tmp, in the server's own folder (which is also the requester's):
//   0  4       the requesting window's handle (u32, least significant byte first)
//   4  2 x n   the text, UTF-16LE, ending with a 0 unit
// At most kRequestTextBytes bytes of text are read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "karavel/platform/check_file.h"
#include "karavel/platform/library.h"
#include "karavel/platform/window.h"
#include "karavel/speech/speech_host.h"

namespace karavel::speech {

inline constexpr unsigned kUmSpeak = platform::kWmUser;              // requester -> server
inline constexpr unsigned kUmSpeakCancel = platform::kWmUser + 1;    // requester -> server
inline constexpr unsigned kUmSpeakStarted = 0x4D98;                  // server -> requester, wParam 1
inline constexpr unsigned kUmSpeakFinished = 0x4D99;                 // server -> requester, wParam 1
inline constexpr unsigned kUmPollReading = kUmSpeakFinished;         // server -> itself, wParam 1
inline constexpr unsigned kUmPowerSuspend = 0x4C8;                   // from the power library
inline constexpr std::uintptr_t kPollTimer = 101;
inline constexpr unsigned kPollIntervalMs = 5;
inline constexpr unsigned kCommandClose = 1;                         // Ctrl+Q

inline constexpr std::u16string_view kServerWindowName = u"QUILMERA_SPRAKEL";
inline constexpr int kServerNameResource = 3;
inline constexpr std::size_t kServerNameLimit = 16;
inline constexpr std::u16string_view kRequestFileName = u"Sprakel.tmp";
inline constexpr std::u16string_view kResourceFileName = u"Resource.irf";
inline constexpr std::u16string_view kOptionKey = u"SOFTWARE\\Quilmera\\Karavel\\Option";
inline constexpr std::u16string_view kSpeedValue = u"Sprakelspd";
inline constexpr std::u16string_view kPowerLibrary = u".\\VOLTRIM.dll";

inline constexpr std::size_t kTextBufferUnits = 0x8000;  // 0x10000 bytes: "," + text + 0
inline constexpr std::size_t kRequestTextBytes = 0xFFFE;
inline constexpr int kTopLevel = 9;

// A level 0-9 as the engine's parameter value: 0 -> -32768, 5 -> 3640, 9 -> 32767. Levels above 9
// count as 9 (10 would give a value the engine refuses, and larger ones wrap).
ParamValue LevelValue(std::uint32_t level);

// The server's text copy of a request file's bytes: "," then the text's whole units, then a 0
// unit (at the buffer's last unit at most). Nothing when the file is shorter than its handle.
struct SpeechRequest {
  std::uint32_t requester = 0;
  std::unique_ptr<char16_t[]> text;  // kTextBufferUnits units
};
SpeechRequest ParseSpeechRequest(std::string_view bytes);

class SpeechServer {
 public:
  SpeechServer(SpeechHost& host, std::u16string commandLine) : host_(host), commandLine_(std::move(commandLine)) {}
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  // False when the program must end at once (another server runs, or no window).
  bool InitServerInstance();
  // The message loop; the quit code.
  int Run();
  platform::WindowHandle window() const { return window_; }

 private:
  std::intptr_t WindowProc(platform::WindowHandle window, unsigned message, std::uintptr_t wParam,
                           std::intptr_t lParam);
  void StartPowerWatch();
  // Says that the speech data at the device path is damaged and closes the server.
  void RefuseDamagedData(std::u16string_view devicePath);
  void Speak();
  bool ReadRequestFile();
  void ReadSpeedLevel();
  bool CardStillThere();
  void ApplySettings();
  void Poll();
  void StopReading();
  void Notify(unsigned message);

  SpeechHost& host_;
  const std::u16string commandLine_;
  platform::WindowHandle window_ = 0;
  platform::CheckFile checkFile_;
  std::optional<platform::ProgramLibrary> powerLibrary_;
  std::uint32_t requester_ = 0;
  std::unique_ptr<char16_t[]> text_;  // the reading's text, held until it has ended
  bool readingRequested_ = false;
  std::uint32_t speedLevel_ = 0;
  std::uint32_t pitchLevel_ = 5;
  std::uint32_t volumeLevel_ = kTopLevel;
};

// The program: the server over `host`, with the speech data folder (ending in "\") as command line.
int RunSpeechServer(SpeechHost& host, std::u16string commandLine);

}  // namespace karavel::speech
