#pragma once

#include <cstdint>

namespace hl::synth {

// A tiny xorshift generator. The standard library's distributions differ between
// implementations; this gives the same noise on the desktop and in the browser.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

  std::uint32_t NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1).
  float Signed() { return Unit() * 2.0f - 1.0f; }
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  std::uint32_t state_;
};

}  // namespace hl::synth
