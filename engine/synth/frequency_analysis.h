#pragma once

#include <vector>

namespace hl::synth {

// For looking at sound rather than making it: magnitudes in dB of a Hann-windowed stretch
// of `size` samples (a power of two) centred on `centre`; outside the samples counts as
// silence. Bin k is centred on k * sampleRate / size; a full-scale sine reads about 0 dB.
std::vector<float> SpectrumDb(const std::vector<float>& samples, long centre, int size);

}  // namespace hl::synth
