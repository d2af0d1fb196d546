/*
 * Spreads a 64-bit seed over four words of state, steps them in NextU32, and shapes that output
 * into floats, integers and points. All methods share one sequence, so an added or removed draw
 * shifts the later ones.
 */
#include "engine/core/random.h"

#include <cmath>

#include "engine/core/scene.h"

namespace hl {
namespace {
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Rng::Seed(std::uint64_t seed) {
  std::uint64_t state = seed;
  // The mix is one-to-one and its two inputs differ, so the four words cannot all be zero, a state
  // NextU32 would never leave.
  const std::uint64_t a = SplitMix(state);
  const std::uint64_t b = SplitMix(state);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Rng::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Rng::Value() {
  // 24 bits over 2^24 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(NextU32() >> 8) / 16777215.f;
}

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

int Rng::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, because max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift keeps the draw unbiased enough for game use and identical everywhere.
  const std::uint64_t pick = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
  // For Range(0, 6) a draw of 2^31 picks 3 and the largest draw picks 5, so max is not reached.
  return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

Vec2 Rng::InsideUnitCircle() {
  // Redrawing points outside the circle keeps the density even, but makes the number of draws
  // vary.
  for (;;) {
    const Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec3 Rng::InsideUnitSphere() {
  for (;;) {
    const Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec3 Rng::OnUnitSphere() {
  for (;;) {
    const Vec3 p = InsideUnitSphere();
    const float len = std::sqrt(glm::dot(p, p));
    // Redraws points too near the centre, where the division would be by zero or almost zero.
    if (len > 1e-4f) return p / len;
  }
}

Rng& Random::Source() { return Scene::Current().random(); }

}  // namespace hl
