/*
 * Small value types for 2D geometry: points with their arithmetic, and affine transforms that can
 * be chained. All functions return new values and leave their operands unchanged.
 */
#pragma once

#include <cmath>

namespace tools::art {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// Distance from p to the segment a-b.
inline float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = Dot(ab, ab);
  // A segment of zero length is treated as the point a. Clamping t below makes positions beyond
  // either end measure to that end.
  float t = len2 > 0.f ? Dot(p - a, ab) / len2 : 0.f;
  t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
  return Length(p - (a + ab * t));
}

// x' = a x + c y + e, y' = b x + d y + f
struct Affine {
  // The defaults form the identity.
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, e = 0.f, f = 0.f;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // this after other
  Affine Then(const Affine& next) const {
    // The result applies this transform first and `next` second: Translate(1, 0).Then(Scale(2, 2))
    // takes x = 3 to 8.
    return {next.a * a + next.c * b, next.b * a + next.d * b, next.a * c + next.c * d,
            next.b * c + next.d * d, next.a * e + next.c * f + next.e, next.b * e + next.d * f + next.f};
  }
  static Affine Translate(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
  static Affine Scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
  // A positive angle turns the x axis towards the y axis, which is clockwise on screen with y
  // down.
  static Affine Rotate(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0.f, 0.f};
  }
  // Rotation by `radians` about the point (x, y).
  static Affine RotateAbout(float radians, float x, float y) {
    return Translate(-x, -y).Then(Rotate(radians)).Then(Translate(x, y));
  }
};

}  // namespace tools::art
