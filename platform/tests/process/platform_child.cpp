// A small program the platform's process tests start. Its command line names what it does:
//   echo <anything>   writes its whole raw command line, UTF-8, to the device file \child-cmdline.txt
#include <string>

#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/process.h"

namespace {

using namespace karavel::platform;

int Echo() {
  return WriteFileBytes(u"\\child-cmdline.txt", karavel::Utf16ToUtf8(CommandLine())) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  InitProcess(argc, argv);
  const std::u16string line = CommandLine();
  const std::u16string mode = line.substr(0, line.find(u' '));
  if (mode == u"echo") return Echo();
  return 2;
}
