// A setup library for the stand-in's tests: each hook appends its call to "\calls.txt" on the
// device and answers what "\answers.txt" says (four digits: Install_Init, Install_Exit,
// Uninstall_Init, Uninstall_Exit; 0 for each without the file).
#include <string>

#include "karavel/installer/setup_hooks.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"

namespace {

// Reads the whole log and writes it back one line longer, so the lines stand in call order.
// Without a log yet, it starts from an empty one.
void Record(const std::string& line) {
  const std::string calls = karavel::platform::ReadFileBytes(u"\\calls.txt").value_or("");
  karavel::platform::WriteFileBytes(u"\\calls.txt", calls + line + "\n");
}

// Reads the file at every call, so a test can change the answers while the library stays loaded.
// The digit's character code less '0' is the answer: '1' gives 1. A hook beyond the end of a short
// file gets 0, so with "10" hook 2 answers 0.
int Answer(int hook) {
  const std::string answers = karavel::platform::ReadFileBytes(u"\\answers.txt").value_or("0000");
  return hook < static_cast<int>(answers.size()) ? answers[hook] - '0' : 0;
}

// A null pointer cannot be made into a string view, so it is logged as a word.
std::string Text(const char16_t* text) { return text ? karavel::Utf16ToUtf8(text) : "(null)"; }

}  // namespace

extern "C" {

// C linkage keeps the plain name and default visibility exports it even from a build that hides
// symbols; the installer looks the hook up by that name.
__attribute__((visibility("default"))) int Install_Init(karavel::platform::WindowHandle parent, int firstCall,
                                                        int previouslyInstalled, const char16_t* folder) {
  Record("Install_Init " + std::to_string(parent) + " " + std::to_string(firstCall) + " " +
         std::to_string(previouslyInstalled) + " " + Text(folder));
  return Answer(0);
}

__attribute__((visibility("default"))) int Install_Exit(karavel::platform::WindowHandle parent, const char16_t* folder,
                                                        std::uint16_t folders, std::uint16_t files,
                                                        std::uint16_t keys, std::uint16_t values,
                                                        std::uint16_t shortcuts) {
  // The counts follow the folder in parameter order, which the test compares as "1 2 3 4 5".
  Record("Install_Exit " + std::to_string(parent) + " " + Text(folder) + " " + std::to_string(folders) + " " +
         std::to_string(files) + " " + std::to_string(keys) + " " + std::to_string(values) + " " +
         std::to_string(shortcuts));
  return Answer(1);
}

__attribute__((visibility("default"))) int Uninstall_Init(karavel::platform::WindowHandle parent,
                                                          const char16_t* folder) {
  Record("Uninstall_Init " + std::to_string(parent) + " " + Text(folder));
  return Answer(2);
}

// This hook is given no folder, so its line holds the parent alone.
__attribute__((visibility("default"))) int Uninstall_Exit(karavel::platform::WindowHandle parent) {
  Record("Uninstall_Exit " + std::to_string(parent));
  return Answer(3);
}

}  // extern "C"
