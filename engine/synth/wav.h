#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/synth/pcm.h"

namespace hl::synth {

// A canonical RIFF/WAVE file of 16-bit PCM.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

// Reads 16-bit PCM WAVE data; false with a reason in `error` for anything else or a damaged file.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, Pcm& out, std::string& error);

}  // namespace hl::synth
