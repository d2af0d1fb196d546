#pragma once

#include <cstdint>

#include "engine/synth/random.h"

namespace hl::synth {

enum class Waveform { Sine, Triangle, Saw, Square, Pulse, Noise };

// Sine of a phase given in cycles, from a table (fast, and the same everywhere).
float SineOfPhase(double cycles);

// A band-limited oscillator: saw and pulse edges are smoothed so high notes do not alias.
class Oscillator {
 public:
  explicit Oscillator(Waveform waveform = Waveform::Sine, float duty = 0.5f, std::uint32_t seed = 1);

  void SetPhase(double cycles);
  // The next sample, in [-1, 1], at `frequency` Hz.
  float Next(double frequency);
  // Adds the next `count` samples at a steady `frequency`, times `level`, into `out`.
  void Add(float* out, int count, double frequency, float level);

 private:
  Waveform waveform_;
  float duty_;
  double phase_ = 0.0;
  Random noise_;
};

}  // namespace hl::synth
