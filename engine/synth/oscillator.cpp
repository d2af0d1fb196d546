/*
 * Generates the basic waveforms from a phase counted in cycles, kept in [0, 1) between calls. Add
 * has fast loops for sine and saw and passes the other shapes to Next; both routes advance the
 * same phase_, so calls can be mixed without a break in the wave. PolyBlep rounds off the jumps of
 * saw, square and pulse, and SineOfPhase interpolates in a table built on first use.
 */
#include "engine/synth/oscillator.h"

#include <array>
#include <cmath>

#include "engine/synth/pcm.h"

namespace hl::synth {

namespace {

constexpr int kTableSize = 4096;

// The extra last entry closes the cycle, so a phase in the final step, index 4095, still has a
// right-hand neighbour to interpolate towards.
const std::array<float, kTableSize + 1>& SineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) {
      t[i] = static_cast<float>(std::sin(6.283185307179586 * i / kTableSize));
    }
    return t;
  }();
  return table;
}

// Smooths the step of a discontinuity that falls within one sample of phase `t`.
float PolyBlep(double t, double dt) {
  // The correction runs from 0 to 1 just before the jump and from -1 back to 0 just after it.
  // Subtracted from a saw, it brings both sides of the wrap to zero.
  if (t < dt) {
    const double x = t / dt;
    return static_cast<float>(x + x - x * x - 1.0);
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return static_cast<float>(x * x + x + x + 1.0);
  }
  return 0.0f;
}

}  // namespace

float SineOfPhase(double cycles) {
  const double wrapped = cycles - std::floor(cycles);
  const double position = wrapped * kTableSize;
  const int index = static_cast<int>(position);
  const float fraction = static_cast<float>(position - index);
  const auto& table = SineTable();
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

Oscillator::Oscillator(Waveform waveform, float duty, std::uint32_t seed)
    : waveform_(waveform), duty_(duty < 0.02f ? 0.02f : (duty > 0.98f ? 0.98f : duty)), noise_(seed) {
  // A square ignores the duty it was given; only Pulse uses it.
  if (waveform_ == Waveform::Square) duty_ = 0.5f;
}

void Oscillator::SetPhase(double cycles) { phase_ = cycles - std::floor(cycles); }

void Oscillator::Add(float* out, int count, double frequency, float level) {
  double dt = frequency / kSampleRate;
  if (dt < 0.0) dt = 0.0;
  // Half a cycle per sample is the highest pitch the rate can carry. The cap also lets one
  // subtraction wrap the phase and keeps the two zones of PolyBlep from overlapping.
  if (dt > 0.5) dt = 0.5;
  double t = phase_;
  switch (waveform_) {
    case Waveform::Sine:
      for (int i = 0; i < count; ++i) {
        out[i] += SineOfPhase(t) * level;
        t += dt;
        if (t >= 1.0) t -= 1.0;
      }
      break;
    case Waveform::Saw:
      for (int i = 0; i < count; ++i) {
        out[i] += (static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt)) * level;
        t += dt;
        if (t >= 1.0) t -= 1.0;
      }
      break;
    default:
      // The other shapes are cheap or rare enough to go sample by sample.
      for (int i = 0; i < count; ++i) out[i] += Next(frequency) * level;
      // Next has already moved phase_, so leaving by break would overwrite it with the old t
      // below.
      return;
  }
  phase_ = t;
}

float Oscillator::Next(double frequency) {
  double dt = frequency / kSampleRate;
  if (dt < 0.0) dt = 0.0;
  if (dt > 0.5) dt = 0.5;
  const double t = phase_;
  float value = 0.0f;
  switch (waveform_) {
    case Waveform::Sine:
      value = SineOfPhase(t);
      break;
    case Waveform::Triangle:
      value = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
      break;
    case Waveform::Saw:
      value = static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt);
      break;
    case Waveform::Square:
    case Waveform::Pulse: {
      value = t < duty_ ? 1.0f : -1.0f;
      value += PolyBlep(t, dt);
      // Shifts the phase so that the falling edge sits at zero, where PolyBlep expects a jump:
      // with duty 0.25, t = 0.25 becomes 0. The sign is opposite to the rising edge's because the
      // step goes down.
      double falling = t + 1.0 - duty_;
      if (falling >= 1.0) falling -= 1.0;
      value -= PolyBlep(falling, dt);
      // Keep a narrow pulse centred on zero so it does not carry a constant offset.
      value -= 2.0f * duty_ - 1.0f;
      break;
    }
    case Waveform::Noise:
      value = noise_.Signed();
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value;
}

}  // namespace hl::synth
