// wendrick: the phrase book, the program the user starts.
#include <cstdio>

#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/platform/process.h"
#include "karavel/ui/automation.h"
#include "karavel/ui/platform_link.h"

int main(int argc, char** argv) {
  using namespace karavel;
  platform::InitProcess(argc, argv);
  ui::UiThread thread;
  thread.metrics() = ui::DeviceMetrics();
  // Input comes from a front end and from other programs' messages: an idle loop waits.
  thread.SetExternalInput(true);
  ui::AttachPlatformMessages(thread);
  auto automation = ui::AutomationServer::FromEnvironment(thread);
  if (automation && !automation->listening()) {
    std::fprintf(stderr, "wendrick: cannot open the automation socket\n");
    return 2;
  }
  if (automation) {
    ui::AddPlatformCommands(*automation, thread);
  } else {
    std::fprintf(stderr, "wendrick: no front end is attached; start it through karavel-bridge to use it\n");
  }
  phrasebook::PhrasebookApp app(thread);
  return app.Run();
}
