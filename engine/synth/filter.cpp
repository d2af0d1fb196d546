/*
 * Turns a frequency and a resonance into the coefficients that the Process methods in the header
 * apply to each sample. Both setters clamp the frequency first and leave the filter's memory
 * alone, so a running filter carries on from its current state.
 */
#include "engine/synth/filter.h"

#include <cmath>

#include "engine/synth/pcm.h"

namespace hl::synth {

namespace {

constexpr float kPi = 3.14159265358979f;

float ClampFrequency(float frequency) {
  // That is 9922.5 Hz, short of the 11025 Hz limit where sin(w), and alpha with it, would vanish.
  const float highest = 0.45f * kSampleRate;
  if (frequency < 10.0f) return 10.0f;
  return frequency > highest ? highest : frequency;
}

}  // namespace

void Biquad::Set(FilterType type, float frequency, float q) {
  const float w = 2.0f * kPi * ClampFrequency(frequency) / kSampleRate;
  const float cosw = std::cos(w);
  const float alpha = std::sin(w) / (2.0f * (q > 0.1f ? q : 0.1f));
  const float a0 = 1.0f + alpha;
  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
  switch (type) {
    case FilterType::LowPass:
      b1 = 1.0f - cosw;
      b0 = b2 = b1 * 0.5f;
      break;
    case FilterType::HighPass:
      b1 = -(1.0f + cosw);
      b0 = b2 = -b1 * 0.5f;
      break;
    case FilterType::BandPass:
      b0 = alpha;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares Process a division per sample.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * cosw / a0;
  a2_ = (1.0f - alpha) / a0;
}

void OnePole::SetLowPass(float frequency) {
  coefficient_ = 1.0f - std::exp(-2.0f * kPi * ClampFrequency(frequency) / kSampleRate);
}

}  // namespace hl::synth
