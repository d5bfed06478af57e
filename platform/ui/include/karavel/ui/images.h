#pragma once
// Icons and bitmaps of a program: handles to images loaded from its resources, alive until
// destroyed, so that a control that swaps its image can be seen to free the one it replaced.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::ui {

enum class ImageKind { Icon, Bitmap };

// The image `id` of a module's resources (res/ICON/<module>_<id>, res/BITMAP/<module>_<id>);
// 0 when there is none.
std::uint32_t LoadImage(std::string_view module, ImageKind kind, int id);
// Frees an image; false for 0, an unknown handle or one already freed.
bool DestroyImage(std::uint32_t image);
// Images loaded and not yet freed, in this process.
std::size_t LiveImages();
// "ICON/<module>_<id>" for a live image, "" otherwise.
std::string ImageName(std::uint32_t image);

// A bitmap's size in pixels, read from its BMP file header; 0 x 0 for an icon, an image that is not
// live, or a bitmap whose header is cut short or not a BMP's.
struct ImageSize {
  int width = 0, height = 0;
  bool operator==(const ImageSize&) const = default;
};
ImageSize SizeOfImage(std::uint32_t image);
// The size a BMP file's header gives (the height without its sign: rows may run either way).
ImageSize BmpSize(const std::vector<std::uint8_t>& bytes);

}  // namespace karavel::ui
