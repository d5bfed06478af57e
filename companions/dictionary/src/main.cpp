// glossel: the mini dictionary the phrase book starts.
#include "karavel/companions/dictionary/dictionary_app.h"
#include "karavel/platform/process.h"
#include "karavel/ui/platform_link.h"

int main(int argc, char** argv) {
  using namespace karavel;
  platform::InitProcess(argc, argv);
  return ui::RunProgram("glossel", [](ui::UiThread& thread) {
    companions::DictionaryApp app(thread);
    return app.Run();
  });
}
