#pragma once
// Icons and bitmaps of a program: handles to images loaded from its resources, alive until
// destroyed, so that a control that swaps its image can be seen to free the one it replaced.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace karavel::ui
