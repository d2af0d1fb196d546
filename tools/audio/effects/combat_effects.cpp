// Island fights: the hero's sword, blows from the boss, enemies and the hero falling, healing.
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Pcm;

// Played twice a second while fighting, so it is a quick airy whoosh with a faint edge.
Pcm SwordSwing() {
  Clip clip(0.3f);
  clip.Noise(0.0f, 0.26f, FilterType::BandPass, Glide({{0.0f, 450.0f}, {0.09f, 2600.0f}, {0.26f, 800.0f}}), 1.6f,
             Contour({{0.0f, 0.0f}, {0.08f, 1.0f}, {0.14f, 0.55f}, {0.26f, 0.0f}}), 17u);
  clip.Noise(0.03f, 0.15f, FilterType::HighPass, Contour({{0.0f, 4500.0f}}), 0.7f,
             Contour({{0.0f, 0.0f}, {0.05f, 0.35f}, {0.15f, 0.0f}}), 18u);
  clip.Fm(0.06f, 0.2f, Contour({{0.0f, 2900.0f}}), 1.41f, Contour({{0.0f, 1.5f}}),
          Contour({{0.0f, 0.0f}, {0.02f, 0.06f}, {0.2f, 0.0f}}));
  return clip.Finish(0.55f);
}

// A heavy blow lands on the hero: a deep thud, a crunch and a short grunt.
Pcm HitByBoss() {
  Clip clip(0.5f);
  clip.Tone(0.0f, 0.25f, Waveform::Sine, Glide({{0.0f, 190.0f}, {0.25f, 60.0f}}), Strike(0.001f, 0.25f, 0.5f));
  clip.Noise(0.0f, 0.18f, FilterType::LowPass, Glide({{0.0f, 3000.0f}, {0.18f, 500.0f}}), 0.9f,
             Strike(0.0005f, 0.18f, 1.4f), 41u);
  clip.Noise(0.0f, 0.05f, FilterType::BandPass, Contour({{0.0f, 1200.0f}}), 1.2f, Strike(0.0005f, 0.05f, 1.0f), 42u);
  Clip grunt(0.22f);
  grunt.Tone(0.0f, 0.2f, Waveform::Saw, Glide({{0.0f, 210.0f}, {0.2f, 140.0f}}),
             Contour({{0.0f, 0.0f}, {0.02f, 1.0f}, {0.12f, 0.7f}, {0.2f, 0.0f}}));
  grunt.Filter(FilterType::BandPass, Contour({{0.0f, 750.0f}}), 2.0f);
  clip.Mix(grunt, 0.05f, 1.2f);
  clip.Drive(2.0f);
  return clip.Finish(0.75f);
}

// An enemy vanishes in a falling, warbling puff.
Pcm EnemyDies() {
  Clip clip(0.55f);
  Clip fall(0.45f);
  fall.Tone(0.0f, 0.42f, Waveform::Square, Glide({{0.0f, 720.0f}, {0.42f, 110.0f}}),
            Contour({{0.0f, 0.0f}, {0.005f, 0.5f}, {0.3f, 0.35f}, {0.42f, 0.0f}}));
  fall.Wobble(Contour({{0.0f, 28.0f}, {0.42f, 14.0f}}), 0.6f);
  fall.Filter(FilterType::LowPass, Glide({{0.0f, 4000.0f}, {0.42f, 900.0f}}), 1.0f);
  clip.Mix(fall, 0.0f, 1.0f);
  clip.Noise(0.0f, 0.35f, FilterType::BandPass, Glide({{0.0f, 1800.0f}, {0.35f, 500.0f}}), 1.0f,
             Strike(0.003f, 0.35f), 52u);
  clip.Reverb(0.2f, 0.4f, 0.5f);
  return clip.Finish(0.7f);
}

// The boss goes down: a long falling growl into a rumbling blast.
Pcm BossDies() {
  Clip clip(1.5f);
  Clip growl(1.3f);
  growl.Tone(0.0f, 1.25f, Waveform::Saw, Glide({{0.0f, 320.0f}, {1.25f, 42.0f}}),
             Contour({{0.0f, 0.0f}, {0.03f, 0.6f}, {0.8f, 0.45f}, {1.25f, 0.0f}}));
  growl.Tone(0.0f, 1.25f, Waveform::Saw, Glide({{0.0f, 328.0f}, {1.25f, 44.0f}}),
             Contour({{0.0f, 0.0f}, {0.03f, 0.5f}, {0.8f, 0.4f}, {1.25f, 0.0f}}));
  growl.Wobble(Contour({{0.0f, 18.0f}, {1.25f, 9.0f}}), 0.5f);
  growl.Filter(FilterType::LowPass, Glide({{0.0f, 3000.0f}, {1.25f, 500.0f}}), 2.0f);
  clip.Mix(growl, 0.0f, 1.0f);
  clip.Noise(0.25f, 1.2f, FilterType::LowPass, Glide({{0.0f, 3500.0f}, {1.2f, 180.0f}}), 0.8f,
             Strike(0.01f, 1.2f), 63u);
  clip.Tone(0.25f, 1.1f, Waveform::Sine, Glide({{0.0f, 70.0f}, {1.1f, 30.0f}}), Strike(0.005f, 1.1f));
  clip.Drive(1.6f);
  clip.Reverb(0.3f, 0.7f, 0.4f);
  return clip.Finish(0.9f);
}

// The hero falls: a sad, sagging brass phrase.
Pcm GameOver() {
  Clip clip(1.45f);
  hl::synth::Instrument horn;
  horn.waveform = Waveform::Saw;
  horn.detune = 6.0f;
  horn.envelope = {0.03f, 0.1f, 0.8f, 0.12f};
  horn.cutoff = 900.0f;
  horn.filterEnvelope = 1.2f;
  horn.filterDecay = 0.15f;
  horn.vibratoRate = 5.0f;
  horn.vibratoDepth = 0.35f;
  horn.vibratoDelay = 0.15f;
  const float notes[] = {67.0f, 66.0f, 65.0f, 64.0f};  // G, F#, F, E: each a step lower
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    clip.Note(0.26f * i, horn, MidiHz(notes[i] - 12.0f), last ? 0.5f : 0.21f, last ? 1.0f : 0.85f, 70u + i);
  }
  clip.Reverb(0.3f, 0.5f, 0.5f);
  return clip.Finish(0.65f);
}

// Eating or reviving: a climbing sparkle of strength coming back.
Pcm EnergyGained() {
  Clip clip(0.8f);
  const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f};  // C major upwards
  for (int i = 0; i < 5; ++i) {
    clip.Fm(0.045f * i, 0.35f, Contour({{0.0f, MidiHz(notes[i])}}), 1.0f, Contour({{0.0f, 1.2f}, {0.35f, 0.2f}}),
            Strike(0.003f, 0.35f));
  }
  clip.Noise(0.0f, 0.5f, FilterType::BandPass, Glide({{0.0f, 600.0f}, {0.5f, 5200.0f}}), 2.5f,
             Contour({{0.0f, 0.0f}, {0.3f, 0.35f}, {0.5f, 0.0f}}), 88u);
  clip.Tone(0.0f, 0.55f, Waveform::Triangle, Glide({{0.0f, 260.0f}, {0.55f, 1040.0f}}),
            Contour({{0.0f, 0.0f}, {0.1f, 0.2f}, {0.55f, 0.0f}}));
  clip.Reverb(0.3f, 0.5f, 0.4f);
  return clip.Finish(0.6f);
}

}  // namespace

EffectGroup CombatEffects() {
  return {"combat",
          {{"SE_Attack", SwordSwing},
           {"SE_3_hitted_byboss", HitByBoss},
           {"SE_2_enemy_die", EnemyDies},
           {"SE_4_boss_die", BossDies},
           {"SE_GameOver", GameOver},
           {"Energy_Get", EnergyGained}}};
}

}  // namespace tools::audio
