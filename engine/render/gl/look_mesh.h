#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/look.h"

namespace hl {

// One corner of a lit, flat-shaded triangle: everything the world shader reads.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  std::uint32_t color;  // r, g, b, a bytes in memory order
};

std::uint32_t PackColor(Color color);

// Appends the part's triangles (three vertices each, in the look's local space) with one
// normal per face, so the low-poly solids read as facets under the light.
void AppendLookPart(const LookPart& part, std::vector<MeshVertex>& out);

// A flat square grid of `cells` x `cells` quads spanning the part's x and z, for surfaces a
// vertex shader moves (the sea).
void AppendGrid(const LookPart& part, int cells, std::vector<MeshVertex>& out);

}  // namespace hl
