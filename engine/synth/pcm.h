#pragma once

#include <cstdint>
#include <vector>

namespace hl::synth {

// Every clip of the game, effects and music alike, plays at this one rate.
constexpr int kSampleRate = 22050;

struct Pcm {
  int sampleRate = kSampleRate;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved
  // A seamless loop, meant to play on until stopped; kept in the file's sampler chunk.
  bool loops = false;
};

}  // namespace hl::synth
