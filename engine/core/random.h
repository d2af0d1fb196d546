#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace hl {

// A small deterministic generator (xoshiro128**) with its own conversions, so the same seed
// gives the same draws on every compiler and standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint32_t NextU32();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [min, max); min when max <= min.
  int Range(int min, int max);
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

 private:
  std::uint32_t s_[4];
};

// The scene's random source, as the game's helpers use it.
struct Random {
  static Rng& Source();
  static float Value() { return Source().Value(); }
  static float Range(float min, float max) { return Source().Range(min, max); }
  static int Range(int min, int max) { return Source().Range(min, max); }
  static Vec2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
  static Vec3 InsideUnitSphere() { return Source().InsideUnitSphere(); }
};

}  // namespace hl
