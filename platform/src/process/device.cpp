/*
 * Holds the process-wide device folder and the settings parsed from its device.conf, and derives
 * the other folders from that root. Root and settings share one mutex-guarded state; each is
 * worked out on first use and then kept. SetDeviceRoot replaces the root and drops the settings,
 * so a later CurrentDeviceConfig reads the file under the new root. A line that cannot be parsed
 * changes no setting, and only the first such line is reported, in the error field.
 */
#include "karavel/platform/device.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "internal.h"

#ifndef KARAVEL_DEFAULT_DEVICE
#define KARAVEL_DEFAULT_DEVICE "device"
#endif

namespace karavel::platform {
namespace {

// An empty optional means not worked out yet; the mutex must be held to read or change either one.
struct DeviceState {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
  std::optional<DeviceConfig> config;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

std::filesystem::path InitialRoot() {
  const char* env = std::getenv("KARAVEL_DEVICE");
  // A variable set to nothing counts as unset. The path is made absolute so that a later change of
  // working directory does not move the device.
  if (env != nullptr && *env != '\0') return std::filesystem::absolute(env);
  return std::filesystem::path(KARAVEL_DEFAULT_DEVICE);
}

// Dropping "\r" as well lets a file with Windows line ends parse the same way.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// On failure `out` is left alone, so the setting keeps its earlier value. The whole text must be a
// number: "96" passes, "96dpi" does not. A number too big for long is clamped by strtol and then
// fails the upper bound.
bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 0 || value > 1000000) return false;
  out = static_cast<int>(value);
  return true;
}

// Keeps the order of the text and skips empty names: "A, ,B" gives A and B. After a final comma
// `start` equals the size, which substr still accepts.
std::vector<std::string> SplitCards(const std::string& text) {
  std::vector<std::string> cards;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::string card = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!card.empty()) cards.push_back(card);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cards;
}

// False means an unknown key or a refused value, and `config` is then unchanged. Keys are compared
// with case.
bool ApplyEntry(DeviceConfig& config, const std::string& key, const std::string& value) {
  struct IntKey {
    const char* name;
    int DeviceConfig::*field;
  };
  static const IntKey kIntKeys[] = {
      {"screen_width", &DeviceConfig::screenWidth}, {"screen_height", &DeviceConfig::screenHeight},
      {"caption_height", &DeviceConfig::captionHeight}, {"menubar_height", &DeviceConfig::menuBarHeight},
      {"dpi", &DeviceConfig::dpi}, {"os_major", &DeviceConfig::osMajor},
      {"os_minor", &DeviceConfig::osMinor}, {"os_build", &DeviceConfig::osBuild},
  };
  for (const IntKey& k : kIntKeys) {
    if (key == k.name) return ParseInt(value, config.*k.field);
  }
  if (key == "platform_type") {
    config.platformType = value;
  } else if (key == "oem_info") {
    config.oemInfo = value;
  } else if (key == "storage_cards") {
    config.storageCards = SplitCards(value);
  } else if (key == "program_folder" || key == "programs_folder" || key == "start_menu_folder") {
    // Folders must be absolute device paths. The ".." test looks at the text, not at path parts,
    // so a name such as "a..b" is refused too.
    if (value.empty() || value[0] != '\\' || value.find("..") != std::string::npos) return false;
    (key == "program_folder" ? config.programFolder
     : key == "programs_folder" ? config.programsFolder : config.startMenuFolder) = value;
  } else {
    return false;
  }
  return true;
}

}  // namespace

DeviceConfig ParseDeviceConfig(std::string_view text) {
  DeviceConfig config;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Blank and comment lines are counted too, so the number in the error matches the line in the
    // file.
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    // Only the first "=" divides the line: "oem_info=a=b" sets the value "a=b".
    const auto equals = line.find('=');
    const bool ok = equals != std::string::npos &&
                    ApplyEntry(config, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    if (!ok && config.error.empty()) {
      config.error = "device.conf line " + std::to_string(lineNumber) + " is not understood: " + line;
    }
  }
  return config;
}

std::filesystem::path DeviceRoot() {
  DeviceState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.root) state.root = InitialRoot();
  return *state.root;
}

void SetDeviceRoot(const std::filesystem::path& root) {
  DeviceState& state = State();
  std::lock_guard lock(state.mutex);
  state.root = std::filesystem::absolute(root);
  // Cleared under the same lock as the root change, since the settings belong to the old root.
  state.config.reset();
}

std::filesystem::path DeviceFsFolder() { return DeviceRoot() / "fs"; }
std::filesystem::path RegistryFolder() { return DeviceRoot() / "registry"; }

std::filesystem::path RunFolder() {
  const std::filesystem::path run = DeviceRoot() / "run";
  std::error_code ignored;
  std::filesystem::create_directories(run, ignored);
  return run;
}

// The root is made canonical first, so two spellings of one folder, for example through a symbolic
// link, get the same prefix.
std::string DevicePrefix() {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::weakly_canonical(DeviceRoot(), ec);
  if (ec) root = DeviceRoot();
  return internal::HashHex(root.string()).substr(0, 12);
}

DeviceConfig CurrentDeviceConfig() {
  // DeviceRoot takes the same mutex, which is not recursive, so it has to be called before the
  // lock below.
  const std::filesystem::path file = DeviceRoot() / "device.conf";
  DeviceState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.config) return *state.config;
  }
  const auto text = internal::ReadWholeFile(file);
  // A missing file gives the defaults, and these are kept as well: a device.conf added afterwards
  // is not noticed until SetDeviceRoot is called.
  DeviceConfig config = text ? ParseDeviceConfig(*text) : DeviceConfig{};
  std::lock_guard lock(state.mutex);
  state.config = config;
  return config;
}

}  // namespace karavel::platform
