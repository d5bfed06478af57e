// karavel-manifest FOLDER [FILE...]
//
// Writes FOLDER/Manifest.txt (manifest.h) for the files named, or for every file under FOLDER
// when none is named; the build runs it over the shipped data of the demo device.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "karavel/platform/manifest.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::cerr << "usage: karavel-manifest FOLDER [FILE...]\n";
    return 2;
  }
  const fs::path folder = argv[1];
  std::vector<std::string> files(argv + 2, argv + argc);
  if (files.empty()) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
      if (!entry.is_regular_file() || entry.path().filename() == karavel::platform::kManifestName) continue;
      files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    std::sort(files.begin(), files.end());
  }
  if (!karavel::platform::WriteManifest(folder, files)) {
    std::cerr << "karavel-manifest: cannot write the manifest of " << folder << "\n";
    return 1;
  }
  return 0;
}
