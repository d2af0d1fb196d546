/*
 * Turns look parts into a plain triangle list, three vertices to a triangle and no indices,
 * appended to the caller's vector. The shape functions give corner points around the origin;
 * Builder places them, gives each face one normal and drops faces without area. AppendLookPart
 * chooses the shape and AppendGrid cuts a flat part into tiles, which gives a vertex shader inner
 * corners to move. PackColor makes the colour word stored in the vertices.
 */
#include "engine/render/gl/look_mesh.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {

constexpr int kRound = 8;  // segments around round solids: low-poly, and a multiple of 4 so they reach their box
constexpr int kRings = 3;   // latitude bands of each half of a sphere

// Works on one part and writes through a reference, so `out` must outlive it. `centre` has to be
// the placed centre of the solid, since Triangle judges outwards from it.
struct Builder {
  Mat4 placement;
  Vec3 centre;
  std::uint32_t color;
  std::vector<MeshVertex>& out;

  void Triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 wa = Vec3(placement * Vec4(a, 1.f));
    const Vec3 wb = Vec3(placement * Vec4(b, 1.f));
    const Vec3 wc = Vec3(placement * Vec4(c, 1.f));
    // Taken from the placed corners, so uneven scaling cannot skew the normal. Its length is twice
    // the face's area; the negated test below also rejects NaN.
    Vec3 n = glm::cross(wb - wa, wc - wa);
    const float length = glm::length(n);
    if (!(length > 1e-12f)) return;  // degenerate faces add nothing but cost
    n /= length;
    // The solids are convex: a face looks away from the part's centre whatever its winding.
    if (glm::dot(n, (wa + wb + wc) / 3.f - centre) < -1e-6f) n = -n;
    out.push_back({wa, n, color});
    out.push_back({wb, n, color});
    out.push_back({wc, n, color});
  }
  // The corners must go round the outline, as the split runs along a-c.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

float Angle(int i) { return 6.2831853f * static_cast<float>(i) / static_cast<float>(kRound); }

// The faces are already wound outwards. That matters when one side is zero: two faces then pass
// through the centre, and winding alone gives them opposite normals.
void Box(Builder& b, Vec3 h) {
  const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                     {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  b.Quad(p[0], p[3], p[2], p[1]);  // -z
  b.Quad(p[4], p[5], p[6], p[7]);  // +z
  b.Quad(p[0], p[4], p[7], p[3]);  // -x
  b.Quad(p[1], p[2], p[6], p[5]);  // +x
  b.Quad(p[3], p[7], p[6], p[2]);  // +y
  b.Quad(p[0], p[1], p[5], p[4]);  // -y
}

// A round solid of radius r (x, z) whose outline at height y is given by `ring`: a lathe.
template <class Ring>
void Lathe(Builder& b, int bands, Ring ring) {
  // Asks `ring` for bands + 1 outlines, 0 to bands inclusive. Where a radius is exactly 0, one
  // triangle of each pair has no area and Triangle drops it.
  for (int j = 0; j < bands; ++j) {
    const Vec2 lo = ring(j);      // (radius scale, y)
    const Vec2 hi = ring(j + 1);
    for (int i = 0; i < kRound; ++i) {
      const float a0 = Angle(i), a1 = Angle(i + 1);
      const Vec3 p00{std::cos(a0) * lo.x, lo.y, std::sin(a0) * lo.x};
      const Vec3 p10{std::cos(a1) * lo.x, lo.y, std::sin(a1) * lo.x};
      const Vec3 p01{std::cos(a0) * hi.x, hi.y, std::sin(a0) * hi.x};
      const Vec3 p11{std::cos(a1) * hi.x, hi.y, std::sin(a1) * hi.x};
      b.Triangle(p00, p01, p11);
      b.Triangle(p00, p11, p10);
    }
  }
}

void Ellipsoid(Builder& b, Vec3 h, float middle) {
  // Two hemispheres of radius h.x / h.z, pulled apart by `middle` for a capsule.
  const float ry = h.y - middle;
  // A capsule gets one more band for its straight wall: rings 3 and 4 are both the equator, once
  // at -middle and once at +middle. A sphere has 6 bands, a capsule 7.
  const int bands = 2 * kRings + (middle > 0.f ? 1 : 0);
  Lathe(b, bands, [&](int j) {
    int k = j;
    float shift = -middle;
    if (middle > 0.f && j > kRings) {
      k = j - 1;
      shift = middle;
    }
    const float t = 3.1415927f * static_cast<float>(k) / static_cast<float>(2 * kRings) - 1.5707963f;
    return Vec2(std::cos(t), std::sin(t) * ry + shift);
  });
}

}  // namespace

std::uint32_t PackColor(Color color) {
  const auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
  };
  // Red sits in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
  // a. {1, 0.5, 0, 1} becomes 0xFF0080FF. The clamp keeps a value from spilling into the next
  // channel.
  return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

void AppendLookPart(const LookPart& part, std::vector<MeshVertex>& out) {
  const Vec3 h = glm::max(part.size, Vec3(0.f)) * 0.5f;
  const Mat4 turn = glm::mat4_cast(QuatFromEuler(part.rotation));
  Builder b{glm::translate(Mat4(1.f), part.offset) * turn, part.offset, PackColor(part.color), out};
  switch (part.shape) {
    case Primitive::Box:
      Box(b, h);
      break;
    case Primitive::Plane:
      // The centre lies in the plane itself, so the winding decides the normal: +y before
      // rotation.
      b.Quad({-h.x, 0.f, -h.z}, {-h.x, 0.f, h.z}, {h.x, 0.f, h.z}, {h.x, 0.f, -h.z});
      break;
    case Primitive::Sphere:
    case Primitive::Capsule: {
      // Scales the unit radius first, before turn and offset. Height stays at 1 because the
      // outlines already hold h.y.
      b.placement = b.placement * glm::scale(Mat4(1.f), Vec3(h.x, 1.f, h.z));
      // For size (1, 3, 1), h.y is 1.5 and h.x 0.5, so middle is 1 and the caps are 0.5 high. A
      // capsule no taller than it is wide becomes an ellipsoid.
      const float middle = part.shape == Primitive::Capsule ? std::max(h.y - h.x, 0.f) : 0.f;
      Ellipsoid(b, {1.f, h.y, 1.f}, middle);
      break;
    }
    case Primitive::Cylinder:
    case Primitive::Cone: {
      b.placement = b.placement * glm::scale(Mat4(1.f), Vec3(h.x, 1.f, h.z));
      const float top = part.shape == Primitive::Cone ? 0.f : 1.f;
      // Bottom centre, bottom rim, top rim, top centre. A cone's top rim has radius 0, so its last
      // band vanishes.
      Lathe(b, 3, [&](int j) {
        switch (j) {
          case 0: return Vec2(0.f, -h.y);
          case 1: return Vec2(1.f, -h.y);
          case 2: return Vec2(top, h.y);
          default: return Vec2(0.f, h.y);
        }
      });
      break;
    }
  }
}

void AppendGrid(const LookPart& part, int cells, std::vector<MeshVertex>& out) {
  cells = std::max(cells, 1);
  const Vec3 h = glm::max(part.size, Vec3(0.f)) * 0.5f;
  const Mat4 turn = glm::mat4_cast(QuatFromEuler(part.rotation));
  Builder b{glm::translate(Mat4(1.f), part.offset) * turn, part.offset, PackColor(part.color), out};
  const float step = 1.f / static_cast<float>(cells);
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      // With size 8 and 4 cells the tiles are 2 wide, and tile 1 runs from -2 to 0.
      const float x0 = -h.x + 2.f * h.x * step * static_cast<float>(i);
      const float x1 = x0 + 2.f * h.x * step;
      const float z0 = -h.z + 2.f * h.z * step * static_cast<float>(j);
      const float z1 = z0 + 2.f * h.z * step;
      b.Quad({x0, 0.f, z0}, {x0, 0.f, z1}, {x1, 0.f, z1}, {x1, 0.f, z0});
    }
  }
}

}  // namespace hl
