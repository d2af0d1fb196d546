// Milestones of the story: the boss beaten, the chapter cleared.
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Instrument;
using hl::synth::Pcm;

Instrument Brass() {
  Instrument brass;
  brass.waveform = Waveform::Saw;
  brass.detune = 7.0f;
  brass.envelope = {0.025f, 0.15f, 0.75f, 0.1f};
  brass.cutoff = 1100.0f;
  brass.filterEnvelope = 1.6f;
  brass.filterDecay = 0.25f;
  brass.vibratoRate = 5.5f;
  brass.vibratoDepth = 0.12f;
  brass.vibratoDelay = 0.3f;
  return brass;
}

// The chapter is cleared: a triumphant brass call over drums, ending on a ringing chord.
Pcm ChapterFanfare() {
  Clip clip(2.6f);
  const Instrument brass = Brass();
  struct Step {
    float at;
    float note;
    float gate;
  };
  // Triplet pick-up of G, then C - E - G and a long held top C.
  const Step melody[] = {{0.0f, 67.0f, 0.08f},  {0.11f, 67.0f, 0.08f}, {0.22f, 67.0f, 0.08f},
                         {0.33f, 72.0f, 0.28f}, {0.66f, 76.0f, 0.13f}, {0.82f, 79.0f, 0.28f},
                         {1.15f, 84.0f, 1.0f}};
  for (const Step& step : melody) clip.Note(step.at, brass, MidiHz(step.note), step.gate, 1.0f, 7u);
  for (float note : {60.0f, 64.0f, 67.0f, 72.0f}) clip.Note(1.15f, brass, MidiHz(note - 12.0f), 1.0f, 0.4f, 8u);
  clip.Hit(0.33f, Drum::Tom, MidiHz(43.0f), 0.5f, 0.8f, 9u);
  clip.Hit(0.82f, Drum::Tom, MidiHz(43.0f), 0.4f, 0.6f, 10u);
  for (int i = 0; i < 6; ++i) clip.Hit(0.98f + 0.028f * i, Drum::Snare, 0.0f, 0.12f, 0.25f + 0.05f * i, 11u + i);
  clip.Hit(1.15f, Drum::Tom, MidiHz(36.0f), 0.9f, 1.0f, 20u);
  clip.Hit(1.15f, Drum::Crash, 0.0f, 1.4f, 0.3f, 21u);
  clip.Reverb(0.35f, 0.7f, 0.4f);
  return clip.Finish(0.85f);
}

// Shortly after the boss falls: bells tumble upward over a warm chord that blooms and settles.
Pcm BossBeaten() {
  Clip clip(1.8f);
  Instrument pad;
  pad.waveform = Waveform::Saw;
  pad.detune = 10.0f;
  pad.envelope = {0.35f, 0.3f, 0.8f, 0.6f};
  pad.cutoff = 1600.0f;
  for (float note : {53.0f, 60.0f, 65.0f, 69.0f}) clip.Note(0.0f, pad, MidiHz(note), 0.6f, 0.4f, 40u);
  for (float note : {48.0f, 55.0f, 64.0f, 72.0f}) clip.Note(0.6f, pad, MidiHz(note), 0.5f, 0.45f, 41u);
  Instrument bell;
  bell.source = hl::synth::Source::Fm;
  bell.fmRatio = 3.5f;
  bell.fmIndex = 3.0f;
  bell.fmDecay = 0.3f;
  bell.envelope = {0.002f, 0.7f, 0.0f, 0.3f};
  const float notes[] = {72.0f, 76.0f, 79.0f, 81.0f, 84.0f, 88.0f, 91.0f};
  for (int i = 0; i < 7; ++i) clip.Note(0.07f * i, bell, MidiHz(notes[i]), 0.4f, 0.5f + 0.05f * i, 50u + i);
  clip.Noise(0.0f, 1.2f, FilterType::BandPass, Glide({{0.0f, 3000.0f}, {1.2f, 8000.0f}}), 3.0f,
             Contour({{0.0f, 0.0f}, {0.5f, 0.08f}, {1.2f, 0.0f}}), 60u);
  clip.Reverb(0.45f, 0.75f, 0.35f);
  return clip.Finish(0.75f);
}

}  // namespace

EffectGroup StoryEffects() {
  return {"story", {{"SE_Affter_ClearBoss", BossBeaten}, {"SE_ClearChapter", ChapterFanfare}}};
}

}  // namespace tools::audio
