#pragma once

#include <cstdint>
#include <vector>

#include "tools/art/raster/path.h"

namespace tools::art {

// A one-channel distance field of a filled outline over a width x height grid whose top-left
// corner lies at `origin` in the outline's coordinates: each byte holds the distance from the
// pixel's centre to the outline as 128 + 127 * distance / spread, positive (above 128) inside
// the shape, so 128 is the edge; distances beyond the spread read 1 outside and 255 inside.
std::vector<std::uint8_t> DistanceField(const Path& outline, Vec2 origin, int width, int height, float spread);

}  // namespace tools::art
