// speechwave <source out> <header include name>: writes the waveform stage's designed tables.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "karavel/speechres/waveform_tables.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: speechwave <source> <include name>\n");
    return 2;
  }
  const std::string text =
      karavel::speechres::WaveformTablesSource(karavel::speechres::DesignWaveformTables(), argv[2]);
  std::ifstream old(argv[1], std::ios::binary);
  std::ostringstream current;
  current << old.rdbuf();
  if (old && current.str() == text) return 0;  // keeps dependants from rebuilding
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::fprintf(stderr, "speechwave: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
