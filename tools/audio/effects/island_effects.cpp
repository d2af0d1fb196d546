// Work on the island: footsteps, chopping and mining, picking crops, the farm animals.
#include "engine/synth/random.h"
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Pcm;

// A step on grass: a handful of tiny crackles of blades over a soft thud. Heard three times
// a second while walking, so it stays quiet and short.
Pcm GrassStep() {
  Clip clip(0.17f);
  hl::synth::Random random(808u);
  for (int i = 0; i < 12; ++i) {
    const float at = (i < 7 ? 0.0f : 0.05f) + 0.008f * (i % 7) + random.Range(0.0f, 0.008f);
    const float level = (1.0f - (i % 7) / 8.0f) * random.Range(0.5f, 1.0f) * (i < 7 ? 1.0f : 0.6f);
    clip.Noise(at, 0.03f, FilterType::BandPass, Contour({{0.0f, random.Range(1800.0f, 3800.0f)}}), 1.1f,
               Strike(0.001f, 0.03f, level), 900u + i);
    clip.Noise(at, 0.012f, FilterType::HighPass, Contour({{0.0f, 5000.0f}}), 0.7f,
               Contour({{0.0f, level * 0.5f}, {0.012f, 0.0f}}), 950u + i);
  }
  clip.Tone(0.0f, 0.07f, Waveform::Sine, Glide({{0.0f, 110.0f}, {0.07f, 60.0f}}),
            Contour({{0.0f, 0.0f}, {0.004f, 0.2f}, {0.07f, 0.0f}}));
  clip.Filter(FilterType::LowPass, Contour({{0.0f, 7000.0f}}), 0.7f);
  return clip.Finish(0.35f);
}

// A blow on a tree trunk or a rock: a knock that rings with a few woody modes.
Pcm KnockOnWoodAndStone() {
  Clip clip(0.38f);
  clip.Noise(0.0f, 0.02f, FilterType::BandPass, Contour({{0.0f, 1900.0f}}), 1.0f, Strike(0.0005f, 0.02f), 31u);
  const float modes[] = {310.0f, 523.0f, 871.0f, 1430.0f};
  const float rings[] = {0.3f, 0.2f, 0.14f, 0.08f};
  for (int i = 0; i < 4; ++i) {
    clip.Tone(0.0f, rings[i], Waveform::Sine, Contour({{0.0f, modes[i]}}), Strike(0.001f, rings[i]));
  }
  clip.Tone(0.0f, 0.12f, Waveform::Sine, Glide({{0.0f, 140.0f}, {0.12f, 80.0f}}), Strike(0.001f, 0.12f));
  clip.Drive(1.5f);
  return clip.Finish(0.55f);
}

// A tomato or an ear of corn comes off: a pop, a rustle of leaves and a happy blip.
Pcm CropPicked() {
  Clip clip(0.32f);
  clip.Tone(0.0f, 0.05f, Waveform::Sine, Glide({{0.0f, 280.0f}, {0.05f, 950.0f}}),
            Contour({{0.0f, 0.0f}, {0.002f, 1.0f}, {0.05f, 0.0f}}));
  clip.Noise(0.01f, 0.14f, FilterType::BandPass, Contour({{0.0f, 3500.0f}}), 0.9f,
             Contour({{0.0f, 0.0f}, {0.02f, 0.45f}, {0.14f, 0.0f}}), 61u);
  clip.Fm(0.07f, 0.22f, Contour({{0.0f, MidiHz(84.0f)}}), 2.0f, Contour({{0.0f, 1.5f}, {0.22f, 0.2f}}),
          Strike(0.002f, 0.22f));
  clip.Fm(0.12f, 0.18f, Contour({{0.0f, MidiHz(91.0f)}}), 2.0f, Contour({{0.0f, 1.0f}}),
          Contour({{0.0f, 0.0f}, {0.002f, 0.5f}, {0.18f, 0.0f}}));
  return clip.Finish(0.6f);
}

// A voiced cry: a buzzing source shaped by two vocal resonances and a rough wobble.
struct Cry {
  Contour pitch;
  Contour level;
  float seconds;
  float formant1;
  float formant2;
  float roughness;  // wobble rate in Hz
  Waveform source;
};

void AddCry(Clip& clip, float at, const Cry& cry) {
  Clip voice(cry.seconds);
  voice.Tone(0.0f, cry.seconds, cry.source, cry.pitch, cry.level, 0.3f);
  voice.Wobble(Contour({{0.0f, cry.roughness}}), 0.45f);
  Clip first = voice;
  Clip second = voice;
  first.Filter(FilterType::BandPass, Contour({{0.0f, cry.formant1}}), 3.0f);
  second.Filter(FilterType::BandPass, Contour({{0.0f, cry.formant2}}), 4.0f);
  clip.Mix(first, at, 1.0f);
  clip.Mix(second, at, 0.6f);
  clip.Mix(voice, at, 0.08f);
}

// "Ba-GAWK!": a short cluck and a shrill squawk.
Pcm Chicken() {
  Clip clip(0.55f);
  AddCry(clip, 0.0f,
         {Glide({{0.0f, 620.0f}, {0.08f, 780.0f}}), Contour({{0.0f, 0.0f}, {0.01f, 1.0f}, {0.06f, 0.8f}, {0.09f, 0.0f}}),
          0.09f, 1300.0f, 2600.0f, 40.0f, Waveform::Pulse});
  AddCry(clip, 0.13f,
         {Glide({{0.0f, 850.0f}, {0.08f, 1250.0f}, {0.3f, 760.0f}}),
          Contour({{0.0f, 0.0f}, {0.015f, 1.0f}, {0.2f, 0.8f}, {0.3f, 0.0f}}), 0.3f, 1500.0f, 3100.0f, 55.0f,
          Waveform::Pulse});
  clip.Noise(0.13f, 0.1f, FilterType::BandPass, Contour({{0.0f, 3000.0f}}), 1.5f, Strike(0.005f, 0.1f), 5u);
  return clip.Finish(0.6f);
}

// A grunting oink, then a high squeal.
Pcm Pig() {
  Clip clip(0.65f);
  AddCry(clip, 0.0f,
         {Glide({{0.0f, 150.0f}, {0.07f, 230.0f}, {0.2f, 140.0f}}),
          Contour({{0.0f, 0.0f}, {0.02f, 1.0f}, {0.14f, 0.8f}, {0.2f, 0.0f}}), 0.2f, 480.0f, 1350.0f, 32.0f,
          Waveform::Saw});
  AddCry(clip, 0.24f,
         {Glide({{0.0f, 680.0f}, {0.1f, 1050.0f}, {0.36f, 620.0f}}),
          Contour({{0.0f, 0.0f}, {0.03f, 0.9f}, {0.28f, 0.7f}, {0.36f, 0.0f}}), 0.36f, 1200.0f, 2500.0f, 24.0f,
          Waveform::Saw});
  return clip.Finish(0.65f);
}

}  // namespace

EffectGroup IslandEffects() {
  return {"island",
          {{"SE_Foot_Farm_R", GrassStep},
           {"SE_1_hit_rock_tree", KnockOnWoodAndStone},
           {"SE_TomatoCorn", CropPicked},
           {"SE_0_chicken", Chicken},
           {"SE_Pig", Pig}}};
}

}  // namespace tools::audio
