#pragma once

#include <cstdint>

namespace hl::synth {

enum class Drum { Kick, Snare, Hat, OpenHat, Clap, Tom, Shaker, Crash };

// Seconds one hit sounds; `decay` 0 keeps the drum's own length.
float DrumSeconds(Drum drum, float decay);

// Adds one hit at full scale times `velocity` into out[0, count). Only the tom is tuned,
// to `frequency`; the others keep their own pitch.
void AddDrumHit(Drum drum, float frequency, float decay, float velocity, std::uint32_t seed, float* out,
                int count);

}  // namespace hl::synth
