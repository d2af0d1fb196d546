/*
 * Shapes mono float clips after rendering: level, edge ramps, loop folding, the loop's starting
 * point and the change to 16-bit samples. The functions keep no state between calls, and apart
 * from ScaleToPeak, which uses PeakOf, they stand alone.
 */
#include "engine/synth/signal.h"

#include <algorithm>
#include <cmath>

namespace hl::synth {

float PeakOf(const Signal& signal) {
  float peak = 0.0f;
  for (float x : signal) peak = std::max(peak, std::fabs(x));
  return peak;
}

void ScaleToPeak(Signal& signal, float peak) {
  const float current = PeakOf(signal);
  if (current <= 0.0f) return;
  const float factor = peak / current;
  for (float& x : signal) x *= factor;
}

void FadeEdges(Signal& signal, float fadeInSeconds, float fadeOutSeconds) {
  const std::size_t size = signal.size();
  const std::size_t in = std::min(size, static_cast<std::size_t>(fadeInSeconds * kSampleRate));
  const std::size_t out = std::min(size, static_cast<std::size_t>(fadeOutSeconds * kSampleRate));
  // Four fade samples get gains 0, 0.25, 0.5 and 0.75. A fade of no samples skips the loop, so
  // nothing divides by zero.
  for (std::size_t i = 0; i < in; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) {
    signal[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
}

void FoldIntoLoop(Signal& signal, std::size_t loopLength) {
  if (loopLength == 0 || signal.size() <= loopLength) {
    signal.resize(loopLength, 0.0f);
    return;
  }
  // With a loop of 100, sample 250 is added to sample 50; tails longer than the loop wrap round
  // more than once.
  for (std::size_t i = loopLength; i < signal.size(); ++i) signal[i % loopLength] += signal[i];
  signal.resize(loopLength);
}

void StartAtZeroCrossing(Signal& loop, std::size_t searchSamples) {
  const std::size_t size = loop.size();
  if (size < 2) return;
  const std::size_t limit = std::min(searchSamples, size);
  std::size_t best = 0;
  float bestStep = 1e30f;
  for (std::size_t i = 0; i < limit; ++i) {
    const float before = loop[(i + size - 1) % size];
    const float here = loop[i];
    // A sample off a crossing costs 1 more but can still win when the search finds no crossing.
    // Equal costs keep the earliest.
    const bool crosses = (before <= 0.0f && here >= 0.0f) || (before >= 0.0f && here <= 0.0f);
    // Prefer a crossing where the wave is nearly still, so the step from silence is smallest.
    const float step = std::fabs(here) + (crosses ? 0.0f : 1.0f) + 0.1f * std::fabs(here - before);
    if (step < bestStep) {
      bestStep = step;
      best = i;
    }
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

Pcm ToPcm(const Signal& signal) {
  Pcm pcm;
  pcm.samples.resize(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float scaled = std::round(signal[i] * 32767.0f);
    pcm.samples[i] = static_cast<std::int16_t>(std::clamp(scaled, -32767.0f, 32767.0f));
  }
  return pcm;
}

}  // namespace hl::synth
