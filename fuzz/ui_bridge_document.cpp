// The HTML view's document as the bridge rewrites it for the browser (links to its link route,
// device pictures to its picture route): any text a program's pages may hold.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/platform/files.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/bridge.h"
#include "karavel/ui/json.h"

using karavel::ui::Json;

namespace {

// Places the input as the document of an HTML view inside a dialog and sends the bridge one
// request for it per run. The bridge is built on the first run and kept; its screen callback reads
// g_document whenever it is called, so the text must be assigned before Handle.
std::string g_document;

karavel::ui::BrowserBridge& Bridge() {
  // Declared before the bridge because the bridge's options write a picture to it and take the
  // product folder from it; being older, it is also destroyed later.
  static const karavel::platform::testing::ScopedDevice device;
  static karavel::ui::BrowserBridge bridge(
      [](const Json&) {
        Json::Object view{{"kind", "htmlview"}, {"id", 4}, {"document", g_document}};
        Json::Object dialog{{"kind", "dialog"}, {"title", "T"}, {"controls", Json(Json::Array{Json(view)})}};
        return Json(Json::Object{{"screen", Json(Json::Object{{"stack", Json(Json::Array{Json(dialog)})}})}});
      },
      [&] {
        device.WriteFsFile("Storage Card/P/i.gif", "GIF89a");
        karavel::ui::BrowserBridge::Options options;
        options.productFolder = device.Fs() / "Storage Card" / "P";
        options.resolve = [](const std::string& path) {
          return karavel::platform::ResolveDevicePath(std::string_view(path));
        };
        options.openedDocuments = [] { return std::vector<std::string>{}; };
        options.token = "fuzz";
        return options;
      }());
  return bridge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_document.assign(reinterpret_cast<const char*>(data), size);
  karavel::ui::HttpRequest request;
  request.method = "GET";
  request.path = "/view";
  // Has the same value as options.token; change the two together, since a status other than 200
  // aborts the run.
  request.query["t"] = "fuzz";
  const karavel::ui::HttpResponse response = Bridge().Handle(request);
  if (response.status != 200) std::abort();
  return 0;
}
