/*
 * Has text read aloud by a separate speech server program. RequestSpeech writes the text to a
 * request file, finds or starts the server's window and sends it a message. A named mutex marks
 * the engine as busy from a successful request until StopSpeech or Exit releases it, and
 * speechWindow_ remembers where those two send their messages.
 */
#include "karavel/companions/speech_client.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "karavel/platform/files.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"

namespace karavel::companions {

namespace {

constexpr unsigned kExclamation = platform::kMbOk | platform::kMbIconExclamation;

// Appends the low count bytes of value, lowest first: 0x4E2D with count 2 becomes 2D 4E.
void PutUnit(std::string& bytes, std::uint32_t value, int count) {
  for (int k = 0; k < count; ++k) bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
}

}  // namespace

void SpeechClient::SetFolders(std::u16string_view ownFolder, std::u16string_view productFolder) {
  ownFolder_ = ownFolder;
  productFolder_ = productFolder;
}

void SpeechClient::ReleaseReadingMutex() {
  if (!readingMutex_) return;
  readingMutex_->Close();
  readingMutex_.reset();
}

// The file must be complete before kUmSpeak is sent, as the message itself carries no text. Each
// failure after the mutex is taken releases it again. A second request before StopSpeech or Exit
// meets this client's own mutex and is reported as busy too.
void SpeechClient::RequestSpeech(std::uint32_t requester, std::u16string_view text) {
  bool existed = false;
  auto mutex = platform::NamedMutex::Create(kReadingMutexName, false, &existed);
  if (existed) {
    mutex->Close();
    platform::MessageBox(0, u"音声合成エンジンが使用中です。", caption_, kExclamation);
    return;
  }
  readingMutex_ = std::move(mutex);
  std::u16string copy;
  try {
    copy = text;
  } catch (const std::bad_alloc&) {
    platform::MessageBox(0, u"メモリ不足!", caption_, kExclamation);
    ReleaseReadingMutex();
    return;
  }
  if (!WriteRequestFile(requester, copy)) {
    platform::MessageBeep(platform::kMbIconExclamation);
    platform::MessageBox(0, u"音声ファイルが開けません。", caption_, kExclamation);
    ReleaseReadingMutex();
    return;
  }
  speechWindow_ = FindOrStartServer();
  if (speechWindow_ == 0) {
    platform::MessageBox(0, u"中国語朗読に失敗しました。", caption_, kExclamation);
    // Nothing reads: the other companion must not be told that the engine is busy.
    ReleaseReadingMutex();
    return;
  }
  platform::SendMessage(speechWindow_, kUmSpeak, 0, 0);
}

// The file holds the requester in four bytes, the text in two bytes per unit and a two-byte zero
// as its end, so "ab" takes 10 bytes.
bool SpeechClient::WriteRequestFile(std::uint32_t requester, std::u16string_view text) {
  std::FILE* file = platform::OpenFile(RequestFilePath(), "wb");
  if (file == nullptr) return false;
  // Set as soon as the file is open, so that StopSpeech also deletes one whose writing failed.
  requestWritten_ = true;
  std::string bytes;
  PutUnit(bytes, requester, 4);
  for (char16_t unit : text) PutUnit(bytes, unit, 2);
  PutUnit(bytes, 0, 2);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; it can also fail
  // itself when buffered bytes are flushed.
  return std::fclose(file) == 0 && written;
}

// A server already running is reused. After starting one, it waits up to about two seconds for the
// window, and returns 0 if none appears.
std::uint32_t SpeechClient::FindOrStartServer() {
  if (const auto window = platform::FindWindow(kSpeechWindowName, kSpeechWindowName)) return window;
  if (!platform::StartProgram(ownFolder_ + u"Sprakel.exe", productFolder_ + u"ChTTSData\\")) return 0;
  for (int look = 0; look < 20; ++look) {
    if (const auto window = platform::FindWindow(kSpeechWindowName, kSpeechWindowName)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

// speechWindow_ is kept, so Exit can still close the server after speech was stopped.
void SpeechClient::StopSpeech() {
  if (speechWindow_ != 0) platform::SendMessage(speechWindow_, kUmSpeakCancel, 0, 0);
  if (requestWritten_) platform::DeleteFile(RequestFilePath());
  ReleaseReadingMutex();
}

void SpeechClient::Exit() {
  if (speechWindow_ != 0) platform::SendMessage(speechWindow_, platform::kWmClose, 0, 0);
  ReleaseReadingMutex();
}

}  // namespace karavel::companions
