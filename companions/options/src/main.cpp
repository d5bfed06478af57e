// setwick: the options program the phrase book starts.
#include "karavel/companions/options/options_app.h"
#include "karavel/platform/process.h"
#include "karavel/ui/platform_link.h"

int main(int argc, char** argv) {
  using namespace karavel;
  platform::InitProcess(argc, argv);
  return ui::RunProgram("setwick", [](ui::UiThread& thread) {
    companions::OptionsApp app(thread);
    return app.Run();
  });
}
