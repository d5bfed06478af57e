// karavel-say as a command: texts that start with "-", texts with nothing to say, and a long text
// written to its WAV as it is read, in bounded memory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "voice_analysis.h"

namespace karavel::say::testing {
namespace {

struct Outcome {
  int status = -1;
  long peak_kb = 0;  // the largest resident set of the process
};

// Runs karavel-say with the arguments (standard input from `input`, when given) and waits for it.
Outcome RunSay(const std::vector<std::string>& args, const std::string& input = "") {
  // ctest runs the tests as processes side by side: each test has an input file of its own.
  const std::string in_path = ::testing::TempDir() + "/karavel-say-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".in";
  std::ofstream(in_path, std::ios::binary) << input;
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(KARAVEL_SAY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen(in_path.c_str(), "rb", stdin) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execv(KARAVEL_SAY, argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
    outcome.peak_kb = usage.ru_maxrss;
  }
  return outcome;
}

// Named after this process too: another build's run of the same test may write beside it.
std::string WavPath(const char* name) {
  return ::testing::TempDir() + "/karavel-say-" + std::to_string(::getpid()) + "-" + name + ".wav";
}

bool Sounds(const std::string& wav) {
  const auto s = ReadWav(wav);
  return std::any_of(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
}

TEST(SayCommand, TextsStartingWithAMinusAreRead) {
  const std::string wav = WavPath("minus");
  EXPECT_EQ(RunSay({"-o", wav, "--", "-5℃"}).status, 0);
  EXPECT_TRUE(Sounds(wav));
  std::filesystem::remove(wav);
  EXPECT_EQ(RunSay({"-o", wav, "-5℃"}).status, 0) << "a minus before a digit is no option";
  EXPECT_TRUE(Sounds(wav));
  EXPECT_EQ(RunSay({"-o", wav, "-x"}).status, 2) << "an unknown option is a usage error";
}

TEST(SayCommand, TextWithNothingToSayIsAnError) {
  for (const char* text : {"안녕하세요", "Привет", "😀", "", "，。"}) {
    const std::string wav = WavPath("nothing");
    EXPECT_EQ(RunSay({"-o", wav, text}, "你好").status, 1) << text;
    EXPECT_FALSE(std::filesystem::exists(wav)) << text << ": no file is left";
  }
  // An empty standard input too.
  EXPECT_EQ(RunSay({"-o", WavPath("nothing")}).status, 1);
}

// The demo phrases' Chinese, repeated up to about `bytes` bytes (cut at a character's start).
std::string PhraseText(std::size_t bytes) {
  std::ifstream phrases(KARAVEL_DEMO_PHRASES);
  std::string chinese;
  for (std::string line; std::getline(phrases, line);) {
    const std::size_t a = line.find(" | "), b = a == std::string::npos ? a : line.find(" | ", a + 3);
    if (line.empty() || line[0] == '#' || line[0] == '@' || line[0] == '+' || b == std::string::npos) continue;
    chinese += line.substr(a + 3, b - a - 3);
  }
  if (chinese.empty()) return chinese;
  std::string text;
  while (text.size() < bytes) text += chinese;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(SayCommand, ALongTextIsWrittenAsItIsReadInBoundedMemory) {
  const std::string wav = WavPath("long");
  const std::string text = PhraseText(60000);  // 20,000 characters of three bytes
  ASSERT_GT(text.size(), 59000u);
  const Outcome shortReading = RunSay({"-o", wav}, PhraseText(300));
  const Outcome longReading = RunSay({"-o", wav}, text);
  ASSERT_EQ(shortReading.status, 0);
  ASSERT_EQ(longReading.status, 0);
  // The memory does not grow with the reading (the sanitizers' own use aside).
  EXPECT_LT(longReading.peak_kb, shortReading.peak_kb + 8 * 1024);
  if (!kSanitized) {
    EXPECT_LT(longReading.peak_kb, 30 * 1024);
  }
  const auto size = std::filesystem::file_size(wav);
  EXPECT_GT(size, 100u * 1000 * 1000) << "an hour of speech and more";
  std::ifstream in(wav, std::ios::binary);
  char header[44];
  ASSERT_TRUE(in.read(header, sizeof header));
  std::uint32_t riff = 0, data = 0;
  std::memcpy(&riff, header + 4, 4);
  std::memcpy(&data, header + 40, 4);
  EXPECT_EQ(data, size - 44) << "the header states the data written";
  EXPECT_EQ(riff, size - 8);
  std::filesystem::remove(wav);
}

}  // namespace
}  // namespace karavel::say::testing
