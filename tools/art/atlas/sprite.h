#pragma once

#include <string>
#include <vector>

#include "tools/art/image/image.h"

namespace tools::art {

// Nine-slice borders in pixels: the corners keep their size, the edges and middle stretch.
struct NineSlice {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct Sprite {
  std::string name;
  Image image;
  NineSlice border;
};

// Sprites drawn together, reported as one line of the build's progress.
struct SpriteGroup {
  std::string title;
  std::vector<Sprite> sprites;
};

}  // namespace tools::art
