#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/synth/pcm.h"

namespace hl::synth {

// A canonical RIFF/WAVE file of 16-bit PCM.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

// Bytes in one IMA ADPCM block of a mono file written by EncodeWavAdpcm: a 4-byte header (the
// block's first sample and step index) and then 2 samples a byte, 1017 samples in all. A stereo
// file has blocks twice as large holding as many frames.
constexpr int kAdpcmMonoBlockBytes = 512;

// A RIFF/WAVE file of IMA ADPCM (format tag 0x0011, 4 bits a sample, a little over a quarter of
// the size of 16-bit PCM) of a mono or stereo sound, with a "fact" chunk giving its frames; the
// last block is cut short after the last frame. Each block opens on its exact first sample and
// its codes come from a search that keeps the summed squared error over the block low, so
// silence stays silence; the same sound always gives the same bytes.
std::vector<std::uint8_t> EncodeWavAdpcm(const Pcm& pcm);

// Reads a RIFF/WAVE file of 16-bit PCM (plain or in the extensible form) or IMA ADPCM, mono or
// stereo, into 16-bit samples. Sizes in the file are checked against the bytes really there,
// so a truncated or lying header gives false with the reason in `error`.
bool DecodeWav(std::span<const std::uint8_t> bytes, Pcm& out, std::string& error);

}  // namespace hl::synth
