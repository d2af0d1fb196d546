#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::audio {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// An RGB picture to draw a contact sheet on.
class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }

  void Set(int x, int y, Rgb colour);
  void Fill(int x, int y, int w, int h, Rgb colour);
  // Plain block letters, `scale` pixels per font pixel.
  void Text(int x, int y, const std::string& text, Rgb colour, int scale);
  bool WritePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace tools::audio
