#pragma once

#include <vector>

namespace tools::audio {

// Magnitudes in dB of one windowed stretch of samples; `size` is a power of two.
// Bin k is centred on k * sampleRate / size.
std::vector<float> SpectrumDb(const std::vector<float>& samples, long centre, int size);

}  // namespace tools::audio
