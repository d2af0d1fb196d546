#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::art {

// Eight bits per channel, rows from the top; one channel is grey (or a distance field), four are RGBA.
struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;

  Image() = default;
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w) * h * c, 0) {}

  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
};

// Empty when the image has no pixels or an unknown channel count.
std::vector<std::uint8_t> EncodePng(const Image& image);

// Reads the PNGs our tools write (8-bit grey, grey+alpha, RGB or RGBA, not interlaced); anything
// else is refused with a reason in `error`.
bool DecodePng(const std::vector<std::uint8_t>& bytes, Image& image, std::string& error);

}  // namespace tools::art
