/*
 * Synthesizes one drum hit and mixes it into a caller's buffer. The drum picks its filters once,
 * then a loop shapes seeded noise and sine tones with decaying envelopes, sample by sample.
 * DrumSeconds sets both how many samples a hit spans and how fast its main envelope falls.
 * Oscillators, filters and envelopes live only for the call.
 */
#include "engine/synth/drums.h"

#include <cmath>

#include "engine/synth/filter.h"
#include "engine/synth/oscillator.h"
#include "engine/synth/pcm.h"
#include "engine/synth/random.h"

namespace hl::synth {

namespace {

float DefaultDecay(Drum drum) {
  switch (drum) {
    case Drum::Kick: return 0.4f;
    case Drum::Snare: return 0.22f;
    case Drum::Hat: return 0.06f;
    case Drum::OpenHat: return 0.32f;
    case Drum::Clap: return 0.22f;
    case Drum::Tom: return 0.4f;
    case Drum::Shaker: return 0.09f;
    case Drum::Crash: return 1.5f;
  }
  return 0.3f;
}

// Brings every hit down to silence exactly at its end.
float Closing(float t, float length) {
  // The fourth power leaves most of the hit alone: halfway, u is 0.5 and the gain is still 1 -
  // 0.0625 = 0.9375.
  const float u = t / length;
  const float u2 = u * u;
  return 1.0f - u2 * u2;
}

}  // namespace

// A zero or negative decay selects the drum's default length.
float DrumSeconds(Drum drum, float decay) { return decay > 0.0f ? decay : DefaultDecay(drum); }

// Adds to out instead of overwriting it, so hits can overlap. Only the tom uses frequency; the
// other drums have fixed pitches or none.
void AddDrumHit(Drum drum, float frequency, float decay, float velocity, std::uint32_t seed, float* out,
                int count) {
  const float length = DrumSeconds(drum, decay);
  const int samples = static_cast<int>(length * kSampleRate);
  // Stopping at the hit's own length keeps t below length, so Closing never goes negative.
  const int n = samples < count ? samples : count;
  const float dt = 1.0f / kSampleRate;
  Random noise(seed);
  Oscillator body(Waveform::Sine);
  Oscillator overtone(Waveform::Sine);
  Biquad shape;
  Biquad second;
  switch (drum) {
    case Drum::Kick:
      shape.Set(FilterType::LowPass, 3000.0f, 0.7f);
      break;
    case Drum::Snare:
      shape.Set(FilterType::HighPass, 1400.0f, 0.7f);
      second.Set(FilterType::LowPass, 8000.0f, 0.7f);
      break;
    case Drum::Hat:
    case Drum::OpenHat:
      shape.Set(FilterType::HighPass, 6500.0f, 0.8f);
      second.Set(FilterType::BandPass, 9000.0f, 1.2f);
      break;
    case Drum::Clap:
      shape.Set(FilterType::BandPass, 1200.0f, 1.4f);
      break;
    case Drum::Tom:
      shape.Set(FilterType::LowPass, 1500.0f, 0.7f);
      break;
    case Drum::Shaker:
      shape.Set(FilterType::BandPass, 6000.0f, 1.0f);
      break;
    case Drum::Crash:
      shape.Set(FilterType::HighPass, 3200.0f, 0.7f);
      second.Set(FilterType::BandPass, 6000.0f, 0.5f);
      break;
  }
  // Over the full length the fade reaches exp(-1 / 0.3), about 0.036; Closing removes that
  // remainder.
  const float fall = length * 0.3f;
  // Decays run as products, one multiply a sample, instead of an exponential each.
  const auto factor = [dt](float seconds) { return std::exp(-dt / seconds); };
  const float fallStep = factor(fall);
  const float snapStep = factor(0.003f);
  const float sweepStep = factor(drum == Drum::Tom ? 0.05f : 0.028f);
  const float toneStep = factor(0.045f);
  const float tapStep = factor(0.01f);
  const float clapStep = factor(0.004f);
  float fade = 1.0f, snap = 1.0f, sweep = 1.0f, tone = 1.0f, tap = 1.0f, clapBurst = 1.0f, tail = 1.0f;
  for (int i = 0; i < n; ++i) {
    const float t = i * dt;
    float v = 0.0f;
    switch (drum) {
      case Drum::Kick:
        // The pitch drops from 166 Hz towards 46 Hz, passing about 90 Hz after 28 ms.
        v = body.Next(46.0f + 120.0f * sweep) * fade + shape.Process(noise.Signed()) * 0.5f * snap;
        break;
      case Drum::Snare: {
        const float ring = (body.Next(185.0f) + 0.6f * overtone.Next(330.0f)) * 0.6f * tone;
        v = ring + second.Process(shape.Process(noise.Signed())) * 1.3f * fade;
        break;
      }
      case Drum::Hat:
      case Drum::OpenHat: {
        // Filtered once and reused, because each Process call advances the filter's state.
        const float hiss = shape.Process(noise.Signed());
        v = (hiss + second.Process(hiss)) * 0.9f * fade;
        break;
      }
      case Drum::Clap: {
        // Three quick slaps, then the room.
        if (i > 0 && i % static_cast<int>(0.011f * kSampleRate) == 0 && t < 0.03f) clapBurst = 1.0f;
        // The burst restarts near 11 and 22 ms; 33 ms is past the 0.03 limit.
        float envelope = t < 0.033f ? clapBurst : 0.0f;
        if (t >= 0.033f) {
          // The tail starts falling only here, so the room enters at its full 0.7.
          envelope += 0.7f * tail;
          tail *= fallStep;
        }
        clapBurst *= clapStep;
        v = shape.Process(noise.Signed()) * 2.5f * envelope;
        break;
      }
      case Drum::Tom:
        // A 100 Hz tom starts at 145 Hz and settles towards 100.
        v = body.Next(frequency * (1.0f + 0.45f * sweep)) * fade + shape.Process(noise.Signed()) * 0.25f * tap;
        break;
      case Drum::Shaker: {
        // The rise ends at 1, where the untouched tail begins, so the level doesn't jump.
        const float rise = t < 0.012f ? t / 0.012f : tail;
        if (t >= 0.012f) tail *= fallStep;
        v = shape.Process(noise.Signed()) * 1.6f * rise;
        break;
      }
      case Drum::Crash: {
        const float hiss = shape.Process(noise.Signed());
        v = (hiss + 0.8f * second.Process(hiss)) * 0.8f * fade;
        break;
      }
    }
    // Stepped after use, so the first sample gets every envelope at 1.
    fade *= fallStep;
    snap *= snapStep;
    sweep *= sweepStep;
    tone *= toneStep;
    tap *= tapStep;
    out[i] += v * velocity * Closing(t, length);
  }
}

}  // namespace hl::synth
