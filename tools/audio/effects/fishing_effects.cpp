// Fishing: the cast, the float landing, and the reel bringing the catch out of the water.
#include "engine/synth/random.h"
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Pcm;

// Drops of water falling back after a splash.
void Droplets(Clip& clip, float from, float span, int count, float level, std::uint32_t seed) {
  hl::synth::Random random(seed);
  for (int i = 0; i < count; ++i) {
    const float at = from + random.Range(0.0f, span);
    const float pitch = random.Range(900.0f, 2400.0f);
    clip.Tone(at, 0.03f, Waveform::Sine, Glide({{0.0f, pitch}, {0.03f, pitch * 1.8f}}),
              Strike(0.001f, 0.03f, level * random.Range(0.4f, 1.0f)));
  }
}

void Splash(Clip& clip, float at, float seconds, float size, std::uint32_t seed) {
  clip.Noise(at, seconds, FilterType::LowPass, Glide({{0.0f, 1500.0f + 2500.0f * size}, {seconds, 500.0f}}), 0.8f,
             Strike(0.004f, seconds), seed);
  clip.Noise(at, seconds * 0.7f, FilterType::BandPass, Contour({{0.0f, 2200.0f}}), 1.2f,
             Strike(0.01f, seconds * 0.7f, 0.6f), seed + 1);
  clip.Tone(at, 0.09f, Waveform::Sine, Glide({{0.0f, 260.0f - 80.0f * size}, {0.09f, 700.0f}}),
            Strike(0.002f, 0.09f, 1.3f));
  Droplets(clip, at + 0.05f, seconds * 0.6f, 4 + static_cast<int>(size * 6.0f), 0.3f, seed + 2);
}

// A click of the reel's ratchet.
void Ratchet(Clip& clip, float at, float level) {
  clip.Fm(at, 0.018f, Contour({{0.0f, 3100.0f}}), 1.7f, Contour({{0.0f, 4.0f}}), Strike(0.0005f, 0.018f, level));
}

// The rod whips forward and the line runs out, its ratchet slowing as the float flies.
Pcm Cast() {
  Clip clip(0.6f);
  clip.Noise(0.0f, 0.18f, FilterType::BandPass, Glide({{0.0f, 700.0f}, {0.08f, 3200.0f}, {0.18f, 1200.0f}}), 2.0f,
             Contour({{0.0f, 0.0f}, {0.07f, 0.8f}, {0.18f, 0.0f}}), 71u);
  float at = 0.08f;
  float gap = 0.012f;
  while (at < 0.5f) {
    Ratchet(clip, at, 0.5f * (1.0f - at));
    at += gap;
    gap *= 1.12f;
  }
  return clip.Finish(0.55f);
}

// The float drops onto the water: a small round plop.
Pcm FloatLands() {
  Clip clip(0.45f);
  Splash(clip, 0.0f, 0.3f, 0.2f, 610u);
  clip.Reverb(0.15f, 0.3f, 0.6f);
  return clip.Finish(0.6f);
}

// The reel spins in fast, then the fish breaks out of the water.
Pcm Catch() {
  Clip clip(1.15f);
  for (int i = 0; i < 14; ++i) Ratchet(clip, 0.03f * i, 0.35f + 0.03f * i);
  Splash(clip, 0.44f, 0.6f, 1.0f, 620u);
  clip.Tone(0.4f, 0.08f, Waveform::Sine, Glide({{0.0f, 200.0f}, {0.08f, 90.0f}}), Strike(0.002f, 0.08f, 0.5f));
  clip.Reverb(0.2f, 0.4f, 0.5f);
  return clip.Finish(0.7f);
}

}  // namespace

EffectGroup FishingEffects() {
  return {"fishing", {{"SE_Fishing_2", Cast}, {"SE_Fishing_1", FloatLands}, {"SE_Fishing_3", Catch}}};
}

}  // namespace tools::audio
