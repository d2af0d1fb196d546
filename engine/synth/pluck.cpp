#include "engine/synth/pluck.h"

#include <cmath>

#include "engine/synth/filter.h"
#include "engine/synth/pcm.h"
#include "engine/synth/random.h"

namespace hl::synth {

Pluck::Pluck(float frequency, float brightness, float decaySeconds, std::uint32_t seed) {
  if (frequency < 20.0f) frequency = 20.0f;
  if (frequency > 4000.0f) frequency = 4000.0f;
  // The two-point average in the loop delays by half a sample; the all-pass supplies the rest.
  const float period = static_cast<float>(kSampleRate) / frequency - 0.5f;
  int length = static_cast<int>(period);
  float fraction = period - length;
  if (fraction < 0.1f) {
    fraction += 1.0f;
    --length;
  }
  if (length < 2) length = 2;
  allPass_ = (1.0f - fraction) / (1.0f + fraction);

  // The excitation: noise, softened for a duller pluck.
  Random random(seed);
  OnePole soften;
  soften.SetLowPass(300.0f + 9000.0f * brightness * brightness);
  line_.resize(length);
  float mean = 0.0f;
  for (float& sample : line_) {
    sample = soften.Process(random.Signed());
    mean += sample;
  }
  mean /= static_cast<float>(length);
  for (float& sample : line_) sample -= mean;

  // Loss per trip so the string falls by 60 dB over `decaySeconds`.
  const float trips = (decaySeconds > 0.05f ? decaySeconds : 0.05f) * frequency;
  loss_ = std::pow(0.001f, 1.0f / trips);
}

float Pluck::Next() {
  const float current = line_[position_];
  const float averaged = 0.5f * (current + previous_) * loss_;
  previous_ = current;
  const float tuned = allPass_ * (averaged - allPassOutput_) + allPassInput_;
  allPassInput_ = averaged;
  allPassOutput_ = tuned;
  line_[position_] = tuned;
  if (++position_ == static_cast<int>(line_.size())) position_ = 0;
  return current;
}

}  // namespace hl::synth
