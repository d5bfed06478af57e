// speechres <manifest> <output> [NAME=value ...]: builds a Resource.irf container from its
// manifest; "${NAME}" in the manifest stands for the value (paths of the build).
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <sstream>

#include "karavel/speechres/container.h"

namespace {

// NAME=value settings; false when one lacks its name or "=".
bool ReadVariables(int argc, char** argv, std::map<std::string, std::string>& variables) {
  for (int i = 3; i < argc; ++i) {
    const std::string setting = argv[i];
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    variables[setting.substr(0, equals)] = setting.substr(equals + 1);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> variables;
  if (argc < 3 || !ReadVariables(argc, argv, variables)) {
    std::fprintf(stderr, "usage: speechres <manifest> <output> [NAME=value ...]\n");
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
    const auto bytes = karavel::speechres::BuildContainer(text.str(), manifest_path.parent_path(), variables);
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
