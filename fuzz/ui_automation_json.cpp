// The automation protocol's JSON, as a front end or a program sends it: any text parses or is
// refused, what parses prints back to text that parses to the same, and a screen of any shape reads.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "karavel/ui/bridge.h"
#include "karavel/ui/json.h"

using karavel::ui::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json) return 0;
  const std::string text = json->Dump();
  const auto again = Json::Parse(text);
  if (!again || again->Dump() != text) std::abort();
  karavel::ui::ScreenAsText(*json);
  karavel::ui::ScreenAsText((*json)["screen"]);
  return 0;
}
