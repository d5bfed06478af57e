// speechres <manifest> <output>: builds a Resource.irf container from its manifest.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "karavel/speechres/container.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: speechres <manifest> <output>\n");
    return 2;
  }
  const std::filesystem::path manifest_path = argv[1];
  const std::filesystem::path output_path = argv[2];
  std::ifstream in(manifest_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "speechres: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const auto bytes = karavel::speechres::BuildContainer(text.str(), manifest_path.parent_path());
    // Written beside the target and renamed, so a failed build never leaves half a file.
    const std::filesystem::path temp = output_path.string() + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw karavel::speechres::ManifestError("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, output_path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speechres: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
