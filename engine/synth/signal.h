#pragma once

#include <cstddef>
#include <vector>

#include "engine/synth/pcm.h"

namespace hl::synth {

// Mono audio in floats at kSampleRate, full scale at 1.
using Signal = std::vector<float>;

float PeakOf(const Signal& signal);
// Scales so the loudest sample reaches `peak`; silence stays silence.
void ScaleToPeak(Signal& signal, float peak);
// Short ramps at both ends so a clip never starts or stops on a step.
void FadeEdges(Signal& signal, float fadeInSeconds, float fadeOutSeconds);

// Wraps everything past `loopLength` back onto the start, so a looping clip carries
// the tails of its last notes into its first bar, as the next time round will hear them.
void FoldIntoLoop(Signal& signal, std::size_t loopLength);

// Runs a stateful effect (reverb, echo) over a looping signal: first through the end of the
// loop (its last `settleSamples`, going round more than once for a short loop) so the effect
// holds what the end leaves in it, then once round for the output, so the seam is continuous.
template <class Effect>
Signal ProcessLooped(const Signal& input, Effect& effect, std::size_t settleSamples) {
  if (input.empty()) return {};
  // Only the last `settleSamples` before the seam still echo at the start: feed those.
  const std::size_t size = input.size();
  for (std::size_t i = size - settleSamples % size; i < size; ++i) effect.Process(input[i]);
  for (std::size_t round = 0; round < settleSamples / size; ++round) {
    for (float x : input) effect.Process(x);
  }
  Signal output(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) output[i] = effect.Process(input[i]);
  return output;
}

// Turns a loop so that it starts where the wave crosses zero, within the first
// `searchSamples`: the loop stays seamless and the first play starts without a step.
void StartAtZeroCrossing(Signal& loop, std::size_t searchSamples);

// 16-bit mono at kSampleRate, rounded and held inside full scale.
Pcm ToPcm(const Signal& signal);

}  // namespace hl::synth
