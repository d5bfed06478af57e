// speechlit <catalogue> <header out> <source out> <header include name>: writes the engine's GB
// literals from their UTF-8 catalogue.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "karavel/speechres/container.h"
#include "karavel/speechres/literals.h"

// Exit status 2 means wrong arguments, 1 an unreadable catalogue or an exception.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: speechlit <catalogue> <header> <source> <include name>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "speechlit: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // The whole catalogue is parsed before either output is touched, so a bad one leaves header
    // and source as they were.
    const auto literals = karavel::speechres::ReadLiteralCatalogue(text.str());
    karavel::speechres::WriteIfChanged(argv[2], karavel::speechres::LiteralHeader(literals));
    // argv[4] is the include name passed on for the source; it is separate from argv[2], the
    // header's path on disk.
    karavel::speechres::WriteIfChanged(argv[3], karavel::speechres::LiteralSource(literals, argv[4]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speechlit: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
