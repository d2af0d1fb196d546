#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/spatial_grid.h"

using namespace hl;

namespace {

// Boxes strewn over every magnitude a float reaches, from the island's few metres out to the
// edge of the numbers, so cell indices meet their clamps from both sides.
float Anywhere(Rng& rng) {
  const float magnitude = std::pow(10.f, rng.Range(-1.f, 38.f));
  return rng.Value() < 0.5f ? -magnitude : magnitude;
}

Aabb BoxAround(Vec3 c, float half) { return {c - Vec3(half), c + Vec3(half)}; }

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Whether the ray from `o` along unit `d` meets the box within `reach`.
bool RayMeets(const Aabb& box, Vec3 o, Vec3 d, float reach) {
  float from = 0.f;
  float to = reach;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.f) {
      if (o[i] < box.min[i] || o[i] > box.max[i]) return false;
      continue;
    }
    float near = (box.min[i] - o[i]) / d[i];
    float far = (box.max[i] - o[i]) / d[i];
    if (near > far) std::swap(near, far);
    from = std::max(from, near);
    to = std::min(to, far);
  }
  return from <= to;
}

}  // namespace

TEST_CASE("the grid finds every box a query box or ray meets, at any magnitude") {
  Rng rng(11);
  SpatialGrid grid;
  std::vector<Aabb> boxes;
  for (std::uint32_t id = 0; id < 300; ++id) {
    const Vec3 c{Anywhere(rng), rng.Value() < 0.3f ? Anywhere(rng) : rng.Range(-50.f, 50.f), Anywhere(rng)};
    boxes.push_back(BoxAround(c, rng.Range(0.1f, 3.f)));
    grid.Set(id, boxes.back());
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // As large as finite boxes come: every query meets it.
  boxes.push_back({Vec3(-3e38f), Vec3(3e38f)});
  grid.Set(static_cast<std::uint32_t>(boxes.size() - 1), boxes.back());
  // Boxes that are not finite are refused and must not upset the rest.
  CHECK_FALSE(grid.Set(static_cast<std::uint32_t>(boxes.size()), {Vec3(nan), Vec3(nan)}));
  CHECK_FALSE(grid.Set(static_cast<std::uint32_t>(boxes.size() + 1), {Vec3(-inf), Vec3(inf)}));

  for (int q = 0; q < 200; ++q) {
    CAPTURE(q);
    // Queries centred on a box, or anywhere at all.
    const Vec3 at = q % 2 ? (boxes[q % boxes.size()].min + boxes[q % boxes.size()].max) * 0.5f
                          : Vec3{Anywhere(rng), Anywhere(rng), Anywhere(rng)};
    const Aabb probe = BoxAround(at, rng.Range(0.5f, 10.f));
    std::vector<std::uint32_t> seen;
    grid.VisitBox(probe, [&](std::uint32_t id) { seen.push_back(id); });
    seen = Sorted(seen);
    for (std::uint32_t id = 0; id < boxes.size(); ++id) {
      if (boxes[id].Overlaps(probe)) CHECK(std::binary_search(seen.begin(), seen.end(), id));
    }

    const Vec3 direction = glm::normalize(Vec3{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)});
    const Vec3 origin = q % 3 ? at : Vec3{Anywhere(rng), Anywhere(rng), Anywhere(rng)};
    const float reach = q % 4 ? inf : Anywhere(rng) * Anywhere(rng);
    seen.clear();
    grid.VisitRay(origin, direction, reach, [&](std::uint32_t id) { seen.push_back(id); });
    seen = Sorted(seen);
    for (std::uint32_t id = 0; id < boxes.size(); ++id) {
      if (RayMeets(boxes[id], origin, direction, reach)) CHECK(std::binary_search(seen.begin(), seen.end(), id));
    }
  }
}
