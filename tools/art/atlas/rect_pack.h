#pragma once

#include <vector>

namespace tools::art {

struct PackedRect {
  int width = 0, height = 0;
  int x = 0, y = 0;
};

// Places every rectangle in a bin of the given size, in the order given (the same input gives
// the same placement); false when they do not all fit.
bool PackRects(std::vector<PackedRect>& rects, int bin_width, int bin_height);

}  // namespace tools::art
