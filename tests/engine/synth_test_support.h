#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/synth/pcm.h"
#include "engine/synth/score.h"

namespace synth_test {

inline hl::synth::Pcm Render(const std::string& score) {
  hl::synth::Pcm pcm;
  std::string error;
  if (!hl::synth::RenderScore(score, pcm, error)) pcm.samples.clear();
  return pcm;
}

inline std::size_t SampleAt(double seconds) { return static_cast<std::size_t>(seconds * hl::synth::kSampleRate); }

// Loudness of [from, to) seconds, full scale 1.
inline double RmsBetween(const hl::synth::Pcm& pcm, double from, double to) {
  const std::size_t a = SampleAt(from);
  const std::size_t b = SampleAt(to) < pcm.samples.size() ? SampleAt(to) : pcm.samples.size();
  if (b <= a) return 0.0;
  double sum = 0.0;
  for (std::size_t i = a; i < b; ++i) sum += (pcm.samples[i] / 32768.0) * (pcm.samples[i] / 32768.0);
  return std::sqrt(sum / static_cast<double>(b - a));
}

// Pitch of a plain tone over [from, to) seconds, from how often it rises through zero.
inline double PitchBetween(const hl::synth::Pcm& pcm, double from, double to) {
  const std::size_t a = SampleAt(from);
  const std::size_t b = SampleAt(to) < pcm.samples.size() ? SampleAt(to) : pcm.samples.size();
  int rises = 0;
  for (std::size_t i = a + 1; i < b; ++i) {
    if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++rises;
  }
  return rises / (to - from);
}

// Strength of one frequency over [from, to) seconds (a single-bin Fourier transform);
// a full-scale sine at `hz` reads about 0.5.
inline double ToneLevel(const hl::synth::Pcm& pcm, double from, double to, double hz) {
  const std::size_t a = SampleAt(from);
  const std::size_t b = SampleAt(to) < pcm.samples.size() ? SampleAt(to) : pcm.samples.size();
  double re = 0.0, im = 0.0;
  const double step = 2.0 * 3.141592653589793 * hz / hl::synth::kSampleRate;
  for (std::size_t i = a; i < b; ++i) {
    const double x = pcm.samples[i] / 32768.0;
    re += x * std::cos(step * static_cast<double>(i));
    im += x * std::sin(step * static_cast<double>(i));
  }
  return std::sqrt(re * re + im * im) / static_cast<double>(b > a ? b - a : 1);
}

}  // namespace synth_test
