// karavel_installer: the package installer's stand-in on a device root.
//   karavel_installer install [--previously-installed] [--failed-files N] [SETUP_LIBRARY]
//   karavel_installer uninstall [SETUP_LIBRARY]
// The device root is KARAVEL_DEVICE's (device.h); the setup library (default "Pakmerin.dll") is
// loaded from this program's folder. Boxes are answered by their first button (OK) and written to
// standard error. The exit code is 0 when the hooks finished normally, 1 when Install_Exit asked
// for the package to be removed again or a hook cancelled, 2 on a usage or loading error.
#include <cstdio>
#include <string>
#include <vector>

#include "karavel/installer/package_installer.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/process.h"

namespace {

using karavel::installer::InstallRequest;
using karavel::installer::PackageInstaller;

int Usage() {
  std::fprintf(stderr,
               "usage: karavel_installer install [--previously-installed] [--failed-files N] [SETUP_LIBRARY]\n"
               "       karavel_installer uninstall [SETUP_LIBRARY]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  karavel::platform::InitProcess(0, nullptr);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  InstallRequest request;
  std::string library = "Pakmerin.dll";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--previously-installed") {
      request.previouslyInstalled = true;
    } else if (arg == "--failed-files" && i + 1 < argc) {
      request.failures.files = static_cast<std::uint16_t>(std::stoul(argv[++i]));
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      library = arg;
    }
  }
  if (command != "install" && command != "uninstall") return Usage();
  std::string error;
  auto installer = PackageInstaller::Load(karavel::Utf8ToUtf16(library), &error);
  if (!installer) {
    std::fprintf(stderr, "karavel_installer: %s\n", error.c_str());
    return 2;
  }
  if (command == "install") {
    const auto outcome = installer->Install(request);
    return outcome.init == karavel::installer::kInstallInitContinue && !outcome.removeAgain() ? 0 : 1;
  }
  const auto outcome = installer->Uninstall();
  return outcome.init == karavel::installer::kUninstallInitContinue ? 0 : 1;
}
