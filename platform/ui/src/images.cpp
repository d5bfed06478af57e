#include "karavel/ui/images.h"

#include <map>
#include <mutex>

#include "karavel/platform/resources.h"

namespace karavel::ui {

namespace {

struct ImageTable {
  std::mutex mutex;
  std::uint32_t next = 1;
  std::map<std::uint32_t, std::string> live;
};

ImageTable& Table() {
  static ImageTable table;
  return table;
}

}  // namespace

std::uint32_t LoadImage(std::string_view module, ImageKind kind, int id) {
  const char* type = kind == ImageKind::Icon ? "ICON" : "BITMAP";
  const std::string name = std::string(module) + "_" + std::to_string(id);
  if (id < 0 || !platform::LoadResource(type, name).found) return 0;
  ImageTable& table = Table();
  std::lock_guard lock(table.mutex);
  const std::uint32_t handle = table.next++;
  table.live[handle] = std::string(type) + "/" + name;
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
  return it == table.live.end() ? std::string() : it->second;
}

}  // namespace karavel::ui
