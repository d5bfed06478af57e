// Draws the phrase book's splash picture, a 24-bit BMP, into the resource folder:
//
//   karavel_splash_bitmap <resource folder>
//
// writes <resource folder>/BITMAP/wendrick_150. The picture is ours, drawn here in code: a warm sky
// over two shores joined by an arched bridge, a rising sun, and the kit's name in block letters.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 200, kHeight = 120;

struct Colour {
  std::uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight) {}
  void Set(int x, int y, Colour c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[static_cast<std::size_t>(y) * kWidth + x] = c;
  }
  void Fill(int left, int top, int right, int bottom, Colour c) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Set(x, y, c);
  }
  // The file: BITMAPFILEHEADER, BITMAPINFOHEADER, then the rows bottom up, each padded to 4 bytes.
  std::vector<std::uint8_t> Bmp() const {
    const int rowBytes = (kWidth * 3 + 3) & ~3;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes) * kHeight;
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) {
      out.push_back(static_cast<std::uint8_t>(v));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(14 + 40 + imageBytes);
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(kWidth);
    u32(kHeight);
    u16(1);
    u16(24);
    u32(0);  // no compression
    u32(imageBytes);
    u32(3780);  // 96 dpi
    u32(3780);
    u32(0);
    u32(0);
    for (int y = kHeight - 1; y >= 0; --y) {
      for (int x = 0; x < kWidth; ++x) {
        const Colour c = pixels_[static_cast<std::size_t>(y) * kWidth + x];
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
      }
      for (int pad = kWidth * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
  }

 private:
  std::vector<Colour> pixels_;
};

// Block letters, 5 x 7, a row a string.
const char* Glyph(char c) {
  switch (c) {
    case 'K': return "X...XX..X.X.X..XX...X.X..X..X.X...X";
    case 'A': return ".XXX.X...XX...XXXXXXX...XX...XX...X";
    case 'R': return "XXXX.X...XX...XXXXX.X.X..X..X.X...X";
    case 'V': return "X...XX...XX...XX...X.X.X..X.X...X..";
    case 'E': return "XXXXXX....X....XXXX.X....X....XXXXX";
    case 'L': return "X....X....X....X....X....X....XXXXX";
    default: return "...................................";
  }
}

void Text(Canvas& canvas, const std::string& text, int left, int top, int scale, Colour c) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char* glyph = Glyph(text[k]);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (glyph[row * 5 + col] == 'X') {
          const int x = left + static_cast<int>(k) * 6 * scale + col * scale, y = top + row * scale;
          canvas.Fill(x, y, x + scale, y + scale, c);
        }
  }
}

void Draw(Canvas& canvas) {
  // Sky: the program's orange at the top, fading to a pale cream at the horizon.
  for (int y = 0; y < 84; ++y) {
    const double t = y / 83.0;
    canvas.Fill(0, y, kWidth, y + 1,
                Colour{255, static_cast<std::uint8_t>(204 + 46 * t), static_cast<std::uint8_t>(102 + 128 * t)});
  }
  // The sun, half risen behind the water.
  for (int y = 52; y < 84; ++y)
    for (int x = 70; x < 130; ++x)
      if ((x - 100) * (x - 100) + (y - 84) * (y - 84) <= 28 * 28) canvas.Set(x, y, Colour{214, 48, 49});
  // Water, and the two shores.
  canvas.Fill(0, 84, kWidth, kHeight, Colour{52, 111, 167});
  canvas.Fill(0, 78, 40, kHeight, Colour{74, 120, 62});
  canvas.Fill(160, 78, kWidth, kHeight, Colour{74, 120, 62});
  // The bridge: a deck from shore to shore on an arch.
  const Colour bridge{70, 46, 30};
  canvas.Fill(36, 76, 164, 79, bridge);
  for (int x = 40; x < 160; ++x) {
    const double u = (x - 100) / 60.0;
    const int y = static_cast<int>(std::lround(96 - 20 * (1 - u * u)));
    canvas.Fill(x, y, x + 1, y + 3, bridge);
    if (x % 12 == 4) canvas.Fill(x, 79, x + 1, y, bridge);
  }
  // The name.
  Text(canvas, "KARAVEL", 16, 10, 4, Colour{40, 40, 80});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: karavel_splash_bitmap <resource folder>\n");
    return 2;
  }
  Canvas canvas;
  Draw(canvas);
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "BITMAP";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::vector<std::uint8_t> bytes = canvas.Bmp();
  std::ofstream out(folder / "wendrick_150", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "karavel_splash_bitmap: cannot write %s\n", (folder / "wendrick_150").c_str());
    return 1;
  }
  return 0;
}
