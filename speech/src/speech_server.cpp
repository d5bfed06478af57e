#include "karavel/speech/speech_server.h"

#include <algorithm>
#include <cstdio>

#include "karavel/platform/files.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/system_info.h"
#include "karavel/speech/voice_check.h"

namespace karavel::speech {
namespace {

using platform::MessageBox;
using platform::WindowHandle;

constexpr std::u16string_view kCaption = u"中国語音声";
constexpr std::u16string_view kNoDataFolder = u"音声合成の初期化に失敗しました!";
constexpr std::u16string_view kNoCheckFile =
    u"中国語音声チェックファイルを開けませんでした。\n使用中に電源が落ちると音声が使用できません。";
constexpr std::u16string_view kNoPowerLibrary = u"Voltrim.dll LoadLibrary is fail ";
constexpr std::u16string_view kPowerCaption = u"zq_TTS";
// Speech data that does not match the manifest the build wrote beside it (%s: its device path).
constexpr std::u16string_view kDamagedData = u"音声データ(%s)が壊れているか、読めません。音声を再生できません。";
constexpr std::u16string_view kNoRequestFile = u"音声ファイルがオープンできませんでした。";

using StartRecieveMsgFn = int (*)(std::uint32_t window, unsigned message);

// The engine settings of every reading, before its volume, pitch and speed.
struct Setting {
  std::uint32_t id;
  ParamValue value;
};
constexpr Setting kReadingSettings[] = {
    {kIdDisplayForm, 1}, {kIdInputCodePage, 1200}, {kIdLanguage, 1}, {kIdMarkup, 1}, {kIdTextRange, 0},
    {kIdStyle, 1},       {kIdVolume, 0},           {kIdEffectPreset, 0}, {kIdSpeaker, 3},
};

std::uint32_t LittleEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) value |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
  return value;
}

}  // namespace

ParamValue LevelValue(std::uint32_t level) {
  const std::uint32_t counted = std::min<std::uint32_t>(level, kTopLevel);
  return static_cast<ParamValue>(counted * 65535u / 9u) - 32768;
}

SpeechRequest ParseSpeechRequest(std::string_view bytes) {
  SpeechRequest request;
  request.requester = LittleEndian32(bytes);
  request.text = std::make_unique<char16_t[]>(kTextBufferUnits);
  request.text[0] = u',';
  const std::string_view body = bytes.size() > 4 ? bytes.substr(4, kRequestTextBytes) : std::string_view();
  const std::size_t units = body.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    request.text[1 + i] = static_cast<char16_t>(static_cast<std::uint8_t>(body[2 * i]) |
                                                static_cast<std::uint8_t>(body[2 * i + 1]) << 8);
  }
  request.text[std::min(1 + units, kTextBufferUnits - 1)] = 0;
  return request;
}

SpeechServer::~SpeechServer() {
  if (window_ != 0) platform::DestroyWindow(window_);
}

bool SpeechServer::InitServerInstance() {
  std::u16string name = platform::LoadStringResource(kServerNameResource).value_or(std::u16string(kServerWindowName));
  name.resize(std::min(name.size(), kServerNameLimit));
  const auto proc = [this](WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
    return WindowProc(w, m, wp, lp);
  };
  window_ = platform::CreateSoleServerWindow(name, proc);
  if (window_ == 0) return false;  // one server at a time

  const bool smartPhone = platform::IsSmartPhoneEdition();
  if (commandLine_.empty()) {
    MessageBox(0, kNoDataFolder, kCaption, platform::kMbOk);
    platform::SendMessage(window_, platform::kWmClose);
  } else {
    if (const auto damaged = platform::FirstDamagedDeviceFile(commandLine_)) {
      RefuseDamagedData(*damaged);
      return true;
    }
    const std::u16string dataPath = commandLine_ + std::u16string(kResourceFileName);
    // Data that holds no sound voice would read as silence, or break off: it is refused by its
    // structure before any table of it is used (a folder without the file is the host's to report).
    if (const auto image = platform::ReadFileBytes(dataPath); image && !SpeechDataHoldsAVoice(*image)) {
      RefuseDamagedData(dataPath);
      return true;
    }
    checkFile_.SetPath(dataPath);
    if (!checkFile_.Open()) MessageBox(0, kNoCheckFile, kCaption, platform::kMbOk);
    InitSpeechHost(host_, {dataPath}, 1, 2);
    if (!smartPhone) StartPowerWatch();
  }
  platform::ShowWindow(window_, false);
  return true;
}

void SpeechServer::RefuseDamagedData(std::u16string_view devicePath) {
  std::u16string text(kDamagedData);
  text.replace(text.find(u"%s"), 2, devicePath);
  MessageBox(0, text, kCaption, platform::kMbOk | platform::kMbIconExclamation);
  platform::SendMessage(window_, platform::kWmClose);
  platform::ShowWindow(window_, false);
}

// The power library's thread runs until the program ends, so the library stays loaded as long.
void SpeechServer::StartPowerWatch() {
  powerLibrary_ = platform::ProgramLibrary::Load(kPowerLibrary);
  if (!powerLibrary_) {
    MessageBox(0, kNoPowerLibrary, kPowerCaption, platform::kMbOk | platform::kMbIconStop);
    platform::SendMessage(window_, platform::kWmClose);
    return;
  }
  if (auto start = reinterpret_cast<StartRecieveMsgFn>(powerLibrary_->Procedure("StartRecieveMsg"))) {
    start(window_, kUmPowerSuspend);
  }
}

int SpeechServer::Run() {
  // The window never has the focus, so no key reaches it: Ctrl+Q arrives as its command.
  return platform::RunMessageLoop();
}

std::intptr_t SpeechServer::WindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
  switch (message) {
    case kUmSpeak:
      Speak();
      return 0;
    case kUmSpeakCancel:
      if (readingRequested_) StopReading();
      return 0;
    case kUmPollReading:
      if (wParam == 1) Poll();
      return 0;
    case platform::kWmTimer:
      if (wParam != kPollTimer) break;
      platform::KillTimer(window_, kPollTimer);
      platform::SendMessage(window_, kUmPollReading, 1);
      return 0;
    case platform::kWmCommand:
      if ((wParam & 0xFFFF) != kCommandClose) break;
      platform::SendMessage(window_, platform::kWmClose);
      return 0;
    case platform::kWmDestroy:
      if (readingRequested_) StopReading();
      checkFile_.Close();
      window_ = 0;
      platform::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

void SpeechServer::Speak() {
  // A request while a reading runs replaces it: the running one ends as a cancel ends it.
  if (text_) StopReading();
  if (!ReadRequestFile()) {
    MessageBox(0, kNoRequestFile, kCaption, platform::kMbOk);
    return;
  }
  volumeLevel_ = kTopLevel;
  pitchLevel_ = 5;
  ReadSpeedLevel();
  if (!CardStillThere()) {
    text_.reset();
    platform::SendMessage(window_, platform::kWmClose);
    return;
  }
  ApplySettings();
  if (HostSpeak(host_, text_.get(), -1) != kTtsOk) {
    // Nothing reads (busy, or no engine): no start to report and no end to wait for.
    text_.reset();
    return;
  }
  Notify(kUmSpeakStarted);
  readingRequested_ = true;
  platform::SendMessage(window_, kUmPollReading, 1);
}

bool SpeechServer::ReadRequestFile() {
  std::FILE* file = platform::OpenFile(platform::OwnFolder() + std::u16string(kRequestFileName), "rb");
  if (file == nullptr) return false;
  std::string bytes(4 + kRequestTextBytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  SpeechRequest request = ParseSpeechRequest(bytes);
  requester_ = request.requester;
  text_ = std::move(request.text);
  return true;
}

// A missing key or value keeps the level read last.
void SpeechServer::ReadSpeedLevel() {
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return;
  std::uint32_t level = 0;
  if (key.QueryDword(kSpeedValue, level) == platform::kRegOk) speedLevel_ = level;
  key.Close();
}

// The check file kept open on the card: when it can no longer be positioned the card is gone (or
// the device lost power) and the server ends. Otherwise it is opened anew for the next request.
bool SpeechServer::CardStillThere() {
  if (!checkFile_.IsOpen()) return true;
  if (!checkFile_.StillReachable()) {
    checkFile_.Close();
    return false;
  }
  checkFile_.Open();
  return true;
}

void SpeechServer::ApplySettings() {
  for (const Setting& s : kReadingSettings) HostSetParam(host_, s.id, s.value);
  HostSetParam(host_, kIdVolume, LevelValue(volumeLevel_));
  HostSetParam(host_, kIdPitch, LevelValue(pitchLevel_));
  HostSetParam(host_, kIdSpeed, LevelValue(speedLevel_));
  HostSetParam(host_, kIdReadPunctuation, 0);
}

void SpeechServer::Poll() {
  platform::KillTimer(window_, kPollTimer);
  if (!text_) return;  // no reading: it ended or was stopped
  if (HostQueryStatus(host_, kHostStateId) == kHostRunning) {
    platform::SetTimer(window_, kPollTimer, kPollIntervalMs);
    return;
  }
  Notify(kUmSpeakFinished);
  text_.reset();
}

// HostStop returns once the reading has ended, so its text can go.
void SpeechServer::StopReading() {
  HostStop(host_);
  platform::KillTimer(window_, kPollTimer);
  text_.reset();
}

// The requester's handle comes from the request file: only a live window other than the server's
// own is told (the server's own would take FINISHED for its poll and send itself again).
void SpeechServer::Notify(unsigned message) {
  if (requester_ == 0 || requester_ == window_ || !platform::IsWindow(requester_)) return;
  platform::SendMessage(requester_, message, 1, 0);
}

int RunSpeechServer(SpeechHost& host, std::u16string commandLine) {
  SpeechServer server(host, std::move(commandLine));
  if (!server.InitServerInstance()) return 0;
  return server.Run();
}

}  // namespace karavel::speech
