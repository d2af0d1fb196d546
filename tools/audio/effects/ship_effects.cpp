// The sea fight: the ship's rockets, their hits and an enemy ship going down.
#include "engine/synth/random.h"
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Pcm;

// Sparks and splinters: short random snaps.
void Crackle(Clip& clip, float from, float span, int count, float level, std::uint32_t seed) {
  hl::synth::Random random(seed);
  for (int i = 0; i < count; ++i) {
    const float at = from + random.Range(0.0f, span);
    const float fade = 1.0f - (at - from) / span;
    clip.Noise(at, 0.012f, FilterType::BandPass, Contour({{0.0f, random.Range(1500.0f, 5000.0f)}}), 1.5f,
               Strike(0.0005f, 0.012f, level * fade * random.Range(0.5f, 1.0f)), seed + 10u + i);
  }
}

// A rocket leaves the launcher: a thump and a roaring hiss that flies away.
Pcm RocketLaunch() {
  Clip clip(0.8f);
  clip.Hit(0.0f, Drum::Kick, 0.0f, 0.18f, 0.8f, 3u);
  clip.Noise(0.0f, 0.75f, FilterType::BandPass, Glide({{0.0f, 500.0f}, {0.12f, 2400.0f}, {0.75f, 900.0f}}), 0.9f,
             Contour({{0.0f, 0.0f}, {0.04f, 1.0f}, {0.25f, 0.6f}, {0.75f, 0.0f}}), 141u);
  clip.Noise(0.0f, 0.5f, FilterType::LowPass, Contour({{0.0f, 600.0f}}), 0.7f, Strike(0.01f, 0.5f, 0.8f), 142u);
  clip.Reverb(0.2f, 0.5f, 0.5f);
  return clip.Finish(0.75f);
}

// The second launcher: a higher whistle with sparks.
Pcm RocketWhistle() {
  Clip clip(0.65f);
  clip.Noise(0.0f, 0.05f, FilterType::HighPass, Contour({{0.0f, 2000.0f}}), 0.7f, Strike(0.001f, 0.05f), 150u);
  clip.Tone(0.02f, 0.55f, Waveform::Sine, Glide({{0.0f, 1100.0f}, {0.2f, 2300.0f}, {0.55f, 1500.0f}}),
            Contour({{0.0f, 0.0f}, {0.05f, 0.35f}, {0.3f, 0.25f}, {0.55f, 0.0f}}));
  clip.Noise(0.02f, 0.58f, FilterType::BandPass, Glide({{0.0f, 1500.0f}, {0.25f, 3500.0f}, {0.58f, 2000.0f}}), 1.5f,
             Contour({{0.0f, 0.0f}, {0.05f, 0.8f}, {0.58f, 0.0f}}), 151u);
  Crackle(clip, 0.02f, 0.45f, 14, 0.8f, 152u);
  return clip.Finish(0.7f);
}

// A rocket bursts on a ship: a round boom that darkens as it fades.
Pcm RocketExplodes() {
  Clip clip(1.0f);
  clip.Tone(0.0f, 0.55f, Waveform::Sine, Glide({{0.0f, 130.0f}, {0.55f, 40.0f}}), Strike(0.002f, 0.55f, 0.5f));
  clip.Noise(0.0f, 0.9f, FilterType::LowPass, Glide({{0.0f, 4500.0f}, {0.9f, 280.0f}}), 0.8f,
             Strike(0.002f, 0.9f, 1.6f), 161u);
  clip.Noise(0.0f, 0.5f, FilterType::BandPass, Glide({{0.0f, 600.0f}, {0.5f, 200.0f}}), 1.0f,
             Strike(0.002f, 0.5f, 1.5f), 163u);
  Crackle(clip, 0.05f, 0.4f, 10, 0.4f, 162u);
  clip.Drive(2.0f);
  clip.Reverb(0.25f, 0.6f, 0.4f);
  return clip.Finish(0.85f);
}

// The bomb: a sharp crack first, a punchier boom and a spray of debris.
Pcm Bomb() {
  Clip clip(1.1f);
  clip.Noise(0.0f, 0.03f, FilterType::HighPass, Contour({{0.0f, 1500.0f}}), 0.7f, Strike(0.0005f, 0.03f, 1.3f), 171u);
  clip.Tone(0.005f, 0.35f, Waveform::Sine, Glide({{0.0f, 170.0f}, {0.35f, 55.0f}}), Strike(0.001f, 0.35f, 0.5f));
  clip.Noise(0.01f, 0.6f, FilterType::BandPass, Glide({{0.0f, 1800.0f}, {0.6f, 400.0f}}), 0.7f,
             Strike(0.003f, 0.6f, 1.4f), 172u);
  Crackle(clip, 0.1f, 0.85f, 26, 0.7f, 173u);
  clip.Drive(2.5f);
  clip.Reverb(0.2f, 0.5f, 0.5f);
  return clip.Finish(0.85f);
}

// An enemy ship is blown apart: a long, deep blast that rolls on.
Pcm BigBlast() {
  Clip clip(2.6f);
  clip.Tone(0.0f, 2.2f, Waveform::Sine, Glide({{0.0f, 90.0f}, {2.2f, 30.0f}}), Strike(0.004f, 2.2f, 0.5f));
  clip.Noise(0.0f, 0.06f, FilterType::HighPass, Contour({{0.0f, 1200.0f}}), 0.7f, Strike(0.0005f, 0.06f, 1.2f), 181u);
  Clip rumble(2.5f);
  rumble.Noise(0.0f, 2.5f, FilterType::LowPass, Glide({{0.0f, 5000.0f}, {0.4f, 1500.0f}, {2.5f, 140.0f}}), 0.9f,
               Strike(0.004f, 2.5f, 1.8f), 182u);
  rumble.Noise(0.0f, 1.2f, FilterType::BandPass, Glide({{0.0f, 700.0f}, {1.2f, 180.0f}}), 1.0f,
               Strike(0.004f, 1.2f, 1.5f), 184u);
  rumble.Wobble(Contour({{0.0f, 9.0f}, {2.5f, 4.0f}}), 0.4f);
  clip.Mix(rumble, 0.0f, 1.0f);
  Crackle(clip, 0.05f, 1.6f, 40, 0.5f, 183u);
  clip.Drive(2.2f);
  clip.Reverb(0.35f, 0.85f, 0.3f);
  return clip.Finish(0.95f);
}

}  // namespace

EffectGroup ShipEffects() {
  return {"ship",
          {{"etfx_shoot_rocket", RocketLaunch},
           {"etfx_shoot_rocket02", RocketWhistle},
           {"etfx_explosion_rocket", RocketExplodes},
           {"Skill_bomb", Bomb},
           {"etfx_explosion_nuke", BigBlast}}};
}

}  // namespace tools::audio
