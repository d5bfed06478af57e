// speechwave <source out> <header include name>: writes the waveform stage's designed tables.
#include <cstdio>
#include <exception>

#include "karavel/speechres/container.h"
#include "karavel/speechres/waveform_tables.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: speechwave <source> <include name>\n");
    return 2;
  }
  try {
    karavel::speechres::WriteIfChanged(
        argv[1], karavel::speechres::WaveformTablesSource(karavel::speechres::DesignWaveformTables(), argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speechwave: %s\n", e.what());
    return 1;
  }
  return 0;
}
