// The programs' dialog and string resources as any bytes: a dialog template is read without going
// past its end and written back to the same template; a string resource is text or refused.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "fuzz_input.h"
#include "karavel/platform/resources.h"
#include "karavel/ui/dialog_template.h"

namespace fs = std::filesystem;
using namespace karavel;

namespace {

fs::path ResourceFolder() {
  static const fs::path folder = [] {
    static const karavel::fuzz::ScratchFolder scratch("res");
    const fs::path& made = scratch.Path();
    fs::create_directories(made / "STRING");
    platform::SetResourceFolder(made);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto dialog = ui::ParseDialogTemplate(bytes)) {
    const std::vector<std::uint8_t> written = ui::SerializeDialogTemplate(*dialog);
    const auto again = ui::ParseDialogTemplate(written);
    if (!again || again->items.size() != dialog->items.size() || again->title != dialog->title ||
        again->faceName != dialog->faceName) {
      std::abort();
    }
  }
  std::ofstream(ResourceFolder() / "STRING" / "7", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::LoadStringResource(7);
  return 0;
}
