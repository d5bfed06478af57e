// Runs the analyser with the demo dictionary over a UTF-8 file, one sentence a line, and prints
// its speed in characters per second of CPU time (analysis plus writing the morpheme lines) and
// the process's peak memory. The lines are normalised before timing, as the pipeline does before
// it analyses. The first pass starts cold (a fresh process: no lookup remembered yet); the later
// ones run warm. With --morph OUT the first pass's morpheme files, each ended by its "E" line, go
// to OUT, so that two builds can be compared byte for byte.
//   analyse_file [--morph OUT] FILE [PASSES]   (PASSES 1 to 100, 3 by default)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "demo_analyser.h"
#include "karavel/platform/codepage.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const char* morph_path = nullptr;
  if (argc >= 3 && std::string(argv[1]) == "--morph") {
    morph_path = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: analyse_file [--morph OUT] FILE [PASSES]\n");
    return 2;
  }
  int passes = argc == 3 ? std::atoi(argv[2]) : 3;
  if (passes < 1 || passes > 100) {
    std::fprintf(stderr, "analyse_file: PASSES runs from 1 to 100\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "analyse_file: cannot read %s\n", argv[1]);
    return 1;
  }
  karavel::testing::DemoAnalyser analyser;
  if (!analyser.ready()) {
    std::fprintf(stderr, "analyse_file: the demo data is missing: build karavel_jcdict_data and karavel_grammar_data\n");
    return 1;
  }
  std::vector<std::string> lines;
  long long characters = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    characters += static_cast<long long>(karavel::Utf8ToUtf16(line).size());
    lines.push_back(analyser.Normalise(line));
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::FILE* morph = morph_path != nullptr ? std::fopen(morph_path, "wb") : nullptr;
  if (sink == nullptr || (morph_path != nullptr && morph == nullptr)) return 1;
  std::printf("%zu lines, %lld characters\n", lines.size(), characters);
  for (int pass = 1; pass <= passes; ++pass) {
    double start = CpuSeconds();
    long long failed = 0;
    std::FILE* out = pass == 1 && morph != nullptr ? morph : sink;
    for (const std::string& line : lines) {
      if (analyser.Analyse(line) == 1) {
        karavel::WriteMorphemeFile(analyser.area(), analyser.lattice(), out);
      } else {
        ++failed;
      }
      if (out == morph) std::fputs("E\n", out);
    }
    double seconds = CpuSeconds() - start;
    std::printf("pass %d (%s): %.3f s CPU, %.0f chars/s%s\n", pass, pass == 1 ? "cold" : "warm", seconds,
                seconds > 0 ? static_cast<double>(characters) / seconds : 0.0,
                failed > 0 ? (" (" + std::to_string(failed) + " lines not analysed)").c_str() : "");
  }
  std::fclose(sink);
  if (morph != nullptr && std::fclose(morph) != 0) return 1;
  std::printf("peak memory: %.1f MB\n", static_cast<double>(PeakMemoryKb()) / 1024.0);
  return 0;
}
