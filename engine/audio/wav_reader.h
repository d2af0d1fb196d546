#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hl {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved by channel
};

// Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo. Sizes in the file are checked against
// the bytes really there, so a truncated or lying header gives false with the reason in `error`.
bool ReadWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

}  // namespace hl
