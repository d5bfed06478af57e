// The browser bridge's HTTP requests, as anything on the machine may send them to its port: the
// head, the body and every route they reach, against a program showing a dialog with an HTML view.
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

constexpr std::string_view kScreen = R"({"screen": {"stack": [{"kind": "dialog", "title": "T", "controls": [
  {"kind": "button", "id": 1, "text": "OK"}, {"kind": "edit", "id": 2, "text": "a"},
  {"kind": "combo", "id": 3, "items": ["x", "y"], "selected": 1},
  {"kind": "htmlview", "id": 4, "document": "<a href=\"C_x\">x</a><img src=\"file:\\Storage Card\\P\\i.gif\" onload=\"z\">"}]},
  {"kind": "messagebox", "text": "?", "buttons": 3}]}})";

karavel::ui::BrowserBridge::Options MakeOptions(const karavel::platform::testing::ScopedDevice& device) {
  device.WriteFsFile("Storage Card/P/i.gif", "GIF89a");
  device.WriteFsFile("Storage Card/P/help.htm", "<p>help</p>");
  karavel::ui::BrowserBridge::Options options;
  options.productFolder = device.Fs() / "Storage Card" / "P";
  options.resolve = [](const std::string& path) { return karavel::platform::ResolveDevicePath(std::string_view(path)); };
  options.openedDocuments = [] { return std::vector<std::string>{"\\Storage Card\\P\\help.htm"}; };
  options.token = "fuzz";
  return options;
}

karavel::ui::BrowserBridge& Bridge() {
  static const karavel::platform::testing::ScopedDevice device;
  static const Json screen = *Json::Parse(kScreen);
  static karavel::ui::BrowserBridge bridge([](const Json&) { return screen; }, MakeOptions(device));
  return bridge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  if (headEnd == std::string_view::npos) return 0;  // the server waits for the rest of the head
  const karavel::ui::HttpHead head = karavel::ui::ParseHttpHead(bytes.substr(0, headEnd));
  if (head.refusal != 0) return 0;
  if (const auto request = karavel::ui::MakeHttpRequest(head, bytes.substr(headEnd + 4))) Bridge().Handle(*request);
  return 0;
}
