#pragma once

#include <cstddef>
#include <vector>

// What can be measured about a clip from its samples alone (floats at the game's rate).
namespace audio_measures {

double Rms(const std::vector<float>& x, std::size_t from, std::size_t to);
float Peak(const std::vector<float>& x);
// Root mean square of the step from each sample to the next: how fast the wave moves.
double TypicalStep(const std::vector<float>& x);

// A coarse picture of a clip: where its energy lies in pitch, and how it moves in time.
std::vector<double> Fingerprint(const std::vector<float>& x);
// 1 for the same picture, lower the more two pictures differ in pitch or in time.
double Similarity(const std::vector<double>& a, const std::vector<double>& b);

// How strongly onsets repeat at a steady period between a quarter and one and a half
// seconds, over the first half minute: near 0 for noise or a drone, well above for a beat.
double BeatStrength(const std::vector<float>& x);
// Spectral flatness averaged over the clip: near 0 for notes, 0.5 or more for noise.
double Flatness(const std::vector<float>& x);

// The strongest pitch class (C = 0 ... B = 11) of each quarter second that is not silent.
std::vector<int> LeadingPitchClasses(const std::vector<float>& x);

}  // namespace audio_measures
