// Coins: the pickup chime and the steady drain of coins into a lock.
#include "engine/synth/random.h"
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Pcm;

// The classic two-note coin: a short low note that jumps a fourth up and rings.
Pcm CoinCollected() {
  Clip clip(0.45f);
  const float low = MidiHz(83.0f);   // B5
  const float high = MidiHz(88.0f);  // E6
  clip.Tone(0.0f, 0.07f, Waveform::Square, Contour({{0.0f, low}}),
            Contour({{0.0f, 0.0f}, {0.002f, 0.5f}, {0.065f, 0.45f}, {0.07f, 0.0f}}));
  clip.Tone(0.07f, 0.36f, Waveform::Square, Contour({{0.0f, high}}), Strike(0.002f, 0.36f));
  clip.Fm(0.07f, 0.36f, Contour({{0.0f, high * 2.0f}}), 1.5f, Contour({{0.0f, 2.0f}, {0.36f, 0.3f}}),
          Contour({{0.0f, 0.0f}, {0.002f, 0.3f}, {0.15f, 0.08f}, {0.36f, 0.0f}}));
  clip.Filter(FilterType::LowPass, Contour({{0.0f, 5500.0f}}), 0.7f);
  clip.Reverb(0.2f, 0.4f, 0.5f);
  return clip.Finish(0.55f);
}

// A coin dropping into the lock's slot: a tiny bright tick of metal.
void CoinTick(Clip& clip, float at, float pitch, float level, std::uint32_t seed) {
  clip.Fm(at, 0.06f, Contour({{0.0f, pitch}}), 2.76f, Contour({{0.0f, 2.5f}, {0.06f, 0.3f}}),
          Contour({{0.0f, 0.0f}, {0.0008f, level}, {0.015f, level * 0.3f}, {0.06f, 0.0f}}));
  clip.Noise(at, 0.01f, FilterType::HighPass, Contour({{0.0f, 5000.0f}}), 0.7f,
             Contour({{0.0f, level * 0.4f}, {0.01f, 0.0f}}), seed);
}

constexpr float kDrainLoop = 1.2f;

// Coins pour into a lock for as long as it is being paid, so this loops without a seam.
Pcm CoinDrain() {
  Clip clip(kDrainLoop + 0.4f);
  hl::synth::Random random(1234u);
  const float pitches[] = {2900.0f, 3300.0f, 3100.0f, 3600.0f};
  const int ticks = 16;
  for (int i = 0; i < ticks; ++i) {
    const float at = kDrainLoop * i / ticks + random.Range(0.0f, 0.012f);
    CoinTick(clip, at, pitches[i % 4] * random.Range(0.97f, 1.03f), random.Range(0.6f, 1.0f), 100u + i);
  }
  // A soft jingle of the coins already inside, steady so it loops unnoticed.
  clip.Noise(0.0f, kDrainLoop, FilterType::BandPass, Contour({{0.0f, 6500.0f}}), 2.0f,
             Contour({{0.0f, 0.05f}}), 55u);
  clip.Reverb(0.2f, 0.3f, 0.5f);
  return clip.FinishLoop(kDrainLoop, 0.4f);
}

}  // namespace

EffectGroup CoinEffects() {
  return {"coin", {{"SE_Getcash", CoinCollected}, {"SE_unlocking", CoinDrain, true}}};
}

}  // namespace tools::audio
