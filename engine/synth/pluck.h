#pragma once

#include <cstdint>
#include <vector>

namespace hl::synth {

// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay.
class Pluck {
 public:
  // `brightness` in 0..1: how much of the pluck's edge survives; `decaySeconds` is the ring time.
  Pluck(float frequency, float brightness, float decaySeconds, std::uint32_t seed);

  float Next();

 private:
  std::vector<float> line_;
  int position_ = 0;
  float allPass_ = 0.0f;   // tuning coefficient for the fractional part of the delay
  float allPassInput_ = 0.0f;
  float allPassOutput_ = 0.0f;
  float previous_ = 0.0f;
  float loss_ = 1.0f;
};

}  // namespace hl::synth
