#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/synth/pcm.h"

namespace hl::synth {

// A canonical RIFF/WAVE file of 16-bit PCM.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

// Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo. Sizes in the file are checked against
// the bytes really there, so a truncated or lying header gives false with the reason in `error`.
bool DecodeWav(std::span<const std::uint8_t> bytes, Pcm& out, std::string& error);

}  // namespace hl::synth
