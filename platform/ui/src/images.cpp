#include "karavel/ui/images.h"

#include <map>
#include <mutex>

#include "karavel/platform/resources.h"

namespace karavel::ui {

namespace {

struct LiveImage {
  std::string name;
  ImageSize size;
};

struct ImageTable {
  std::mutex mutex;
  std::uint32_t next = 1;
  std::map<std::uint32_t, LiveImage> live;
};

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

ImageTable& Table() {
  static ImageTable table;
  return table;
}

}  // namespace

std::uint32_t LoadImage(std::string_view module, ImageKind kind, int id) {
  const char* type = kind == ImageKind::Icon ? "ICON" : "BITMAP";
  const std::string name = std::string(module) + "_" + std::to_string(id);
  if (id < 0) return 0;
  const platform::ResourceResult resource = platform::LoadResource(type, name);
  if (!resource.found) return 0;
  ImageTable& table = Table();
  std::lock_guard lock(table.mutex);
  const std::uint32_t handle = table.next++;
  table.live[handle] = LiveImage{std::string(type) + "/" + name, kind == ImageKind::Bitmap ? BmpSize(resource.bytes) : ImageSize{}};
  return handle;
}

bool DestroyImage(std::uint32_t image) {
  ImageTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.live.erase(image) == 1;
}

std::size_t LiveImages() {
  ImageTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.live.size();
}

std::string ImageName(std::uint32_t image) {
  ImageTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto it = table.live.find(image);
  return it == table.live.end() ? std::string() : it->second.name;
}

ImageSize SizeOfImage(std::uint32_t image) {
  ImageTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto it = table.live.find(image);
  return it == table.live.end() ? ImageSize{} : it->second.size;
}

ImageSize BmpSize(const std::vector<std::uint8_t>& bytes) {
  // "BM", the file header (14 bytes), then an info header of at least 40 bytes: width at 18, height at 22.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || Int32At(bytes, 14) < 40) return {};
  const std::int64_t width = Int32At(bytes, 18), height = Int32At(bytes, 22);
  constexpr std::int64_t kLargest = 1 << 15;
  if (width <= 0 || width > kLargest || height == 0 || height < -kLargest || height > kLargest) return {};
  return ImageSize{static_cast<int>(width), static_cast<int>(height < 0 ? -height : height)};
}

}  // namespace karavel::ui
