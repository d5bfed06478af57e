// wendrick: the phrase book, the program the user starts.
#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/platform/process.h"
#include "karavel/ui/platform_link.h"

int main(int argc, char** argv) {
  using namespace karavel;
  platform::InitProcess(argc, argv);
  return ui::RunProgram("wendrick", [](ui::UiThread& thread) {
    phrasebook::PhrasebookApp app(thread);
    return app.Run();
  });
}
