#pragma once

namespace hl::synth {

enum class FilterType { LowPass, HighPass, BandPass };

// A second-order filter (the usual "biquad"); its settings may change while it runs.
class Biquad {
 public:
  Biquad() = default;
  Biquad(FilterType type, float frequency, float q) { Set(type, frequency, q); }

  // `frequency` in Hz is kept inside the band the sample rate can carry.
  void Set(FilterType type, float frequency, float q);
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0.0f; }

 private:
  float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float z1_ = 0.0f, z2_ = 0.0f;
};

// A gentle first-order low-pass, for damping and smoothing.
class OnePole {
 public:
  void SetLowPass(float frequency);
  float Process(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
  }

 private:
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

}  // namespace hl::synth
