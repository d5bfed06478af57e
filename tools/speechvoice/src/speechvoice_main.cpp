// speechvoice <folder>: writes mandarin.voice and english.voice, the demo voice's descriptions.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "karavel/speechvoice/demo_voice.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: speechvoice <folder>\n");
    return 2;
  }
  try {
    for (const auto& [language, name] : {std::pair{1, "mandarin.voice"}, std::pair{2, "english.voice"}}) {
      const std::string path = std::string(argv[1]) + "/" + name;
      // The folder must already exist, since opening a stream creates no directories; binary mode
      // keeps Windows from translating line ends.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << karavel::speechvoice::DemoVoiceDescription(language);
      // A failed open also leaves the stream in a failed state, so this one test covers it.
      if (!out) {
        std::fprintf(stderr, "speechvoice: cannot write %s\n", path.c_str());
        // When english.voice fails, the mandarin.voice written before it stays in the folder.
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speechvoice: %s\n", e.what());
    return 1;
  }
  return 0;
}
