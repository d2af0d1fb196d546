// Button and window sounds: short, soft and friendly, heard on nearly every tap.
#include "engine/synth/random.h"
#include "tools/audio/effects/catalogue.h"
#include "tools/audio/effects/clip.h"

namespace tools::audio {

namespace {

using hl::synth::Pcm;

// The sine carries the tap, a quieter triangle two octaves lower gives it body, and 12 ms of noise
// marks the onset. The low-pass comes after all three, so that it softens the whole mix.
Pcm Click() {
  Clip clip(0.07f);
  clip.Tone(0.0f, 0.035f, Waveform::Sine, Glide({{0.0f, 2100.0f}, {0.035f, 1250.0f}}), Strike(0.001f, 0.035f));
  clip.Tone(0.0f, 0.035f, Waveform::Triangle, Glide({{0.0f, 520.0f}, {0.035f, 380.0f}}), Strike(0.002f, 0.035f, 0.4f));
  clip.Noise(0.0f, 0.012f, FilterType::BandPass, Contour({{0.0f, 3800.0f}}), 1.2f, Strike(0.0005f, 0.012f), 11u);
  clip.Filter(FilterType::LowPass, Contour({{0.0f, 6000.0f}}), 0.7f);
  return clip.Finish(0.42f);
}

// A bubble rises in pitch as it closes up.
void Bubble(Clip& clip, float at, float from, float seconds, float level) {
  // The pitch ends at 2.3 times its start, so 520 Hz climbs to 1196 Hz. The level peaks after 4 ms
  // and is down to 60% halfway, so `seconds` must stay above 0.008 to keep these points in time
  // order.
  clip.Tone(at, seconds, Waveform::Sine, Glide({{0.0f, from}, {seconds, from * 2.3f}}),
            Contour({{0.0f, 0.0f}, {0.004f, level}, {seconds * 0.5f, level * 0.6f}, {seconds, 0.0f}}));
}

// The second, quieter bubble starts at 0.055 s, while the first still sounds until 0.085 s, so the
// two run together. Both are over by 0.125 s, which leaves the rest of the clip to the reverb.
Pcm PopupBubble() {
  Clip clip(0.2f);
  Bubble(clip, 0.0f, 520.0f, 0.085f, 1.0f);
  Bubble(clip, 0.055f, 820.0f, 0.07f, 0.55f);
  clip.Noise(0.0f, 0.02f, FilterType::BandPass, Contour({{0.0f, 2500.0f}}), 2.0f, Strike(0.001f, 0.02f), 4u);
  clip.Reverb(0.25f, 0.3f, 0.5f);
  return clip.Finish(0.45f);
}

// A pot simmering on the fire: bubbles of many sizes over a low seethe.
Pcm CookingBubbles() {
  Clip clip(1.0f);
  // The seed is fixed and the draws come in a set order: size, level, then gap. One more draw
  // inside the loop would shift every later bubble.
  hl::synth::Random random(2024u);
  float at = 0.0f;
  for (int i = 0; i < 11; ++i) {
    // A larger value makes a higher and shorter bubble: 0 gives 180 Hz for 0.1 s, 1 gives 600 Hz
    // for 0.05 s.
    const float size = random.Range(0.0f, 1.0f);
    Bubble(clip, at, 180.0f + 420.0f * size, 0.05f + 0.05f * (1.0f - size), random.Range(0.45f, 1.0f));
    // Gaps can be shorter than a bubble, so neighbours may overlap. The last bubble starts after
    // ten gaps, so the count and the gap range have to be weighed against the 1.0 s clip.
    at += random.Range(0.04f, 0.11f);
  }
  clip.Noise(0.0f, 1.0f, FilterType::LowPass, Contour({{0.0f, 420.0f}}), 0.7f, Swell(0.1f, 1.0f, 0.3f, 0.45f), 77u);
  clip.Reverb(0.2f, 0.3f, 0.6f);
  return clip.Finish(0.5f);
}

// The story's next button: a light wooden double tick, unlike the round click of buttons.
Pcm StoryNext() {
  Clip clip(0.14f);
  // The ratio 1.41 is not a whole number, so the overtones fall outside a harmonic series and
  // sound like a knock instead of a note.
  clip.Fm(0.0f, 0.05f, Contour({{0.0f, 1650.0f}}), 1.41f, Contour({{0.0f, 3.0f}, {0.05f, 0.2f}}),
          Strike(0.001f, 0.05f));
  // The second tick starts 5 ms after the first has ended, which keeps them apart to the ear. It
  // is a fourth higher (2200 / 1650 = 4 / 3).
  clip.Fm(0.055f, 0.06f, Contour({{0.0f, 2200.0f}}), 1.41f, Contour({{0.0f, 2.0f}, {0.06f, 0.1f}}),
          Contour({{0.0f, 0.0f}, {0.001f, 0.6f}, {0.02f, 0.15f}, {0.06f, 0.0f}}));
  clip.Noise(0.0f, 0.008f, FilterType::HighPass, Contour({{0.0f, 3000.0f}}), 0.7f, Strike(0.0005f, 0.008f), 9u);
  return clip.Finish(0.45f);
}

// A bell voice for the cheerful chimes.
hl::synth::Instrument Chime() {
  // FriendJoins and LockOpened both play this voice, so a change here alters both effects.
  hl::synth::Instrument bell;
  bell.source = hl::synth::Source::Fm;
  bell.fmRatio = 2.0f;
  bell.fmIndex = 2.5f;
  bell.fmDecay = 0.2f;
  bell.envelope = {0.003f, 0.5f, 0.0f, 0.2f};
  return bell;
}

// Bells enter every 0.09 s, and the fifth is held longer and played louder as the goal of the
// climb. The soft chord is timed to that bell (4 * 0.09 = 0.36 s), so a new spacing means moving
// the chord too.
Pcm FriendJoins() {
  Clip clip(1.3f);
  const hl::synth::Instrument bell = Chime();
  const float notes[] = {67.0f, 71.0f, 74.0f, 79.0f, 83.0f};  // G major, climbing
  for (int i = 0; i < 5; ++i) {
    clip.Note(0.09f * i, bell, MidiHz(notes[i]), i == 4 ? 0.5f : 0.25f, i == 4 ? 1.0f : 0.8f, 31u + i);
  }
  hl::synth::Instrument warm;
  warm.waveform = Waveform::Triangle;
  warm.envelope = {0.05f, 0.3f, 0.5f, 0.4f};
  for (float note : {55.0f, 59.0f, 62.0f}) clip.Note(0.36f, warm, MidiHz(note), 0.4f, 0.35f, 5u);
  clip.Reverb(0.4f, 0.6f, 0.4f);
  return clip.Finish(0.7f);
}

// A latch snaps back, then a bright chime says the way is open.
Pcm LockOpened() {
  Clip clip(1.0f);
  clip.Fm(0.0f, 0.08f, Contour({{0.0f, 1400.0f}}), 3.7f, Contour({{0.0f, 6.0f}, {0.08f, 1.0f}}),
          Strike(0.0008f, 0.08f));
  clip.Noise(0.0f, 0.03f, FilterType::BandPass, Contour({{0.0f, 2600.0f}}), 1.5f, Strike(0.0005f, 0.03f), 21u);
  clip.Fm(0.07f, 0.12f, Contour({{0.0f, 620.0f}}), 2.3f, Contour({{0.0f, 4.0f}, {0.12f, 0.5f}}),
          Contour({{0.0f, 0.0f}, {0.001f, 0.8f}, {0.03f, 0.3f}, {0.12f, 0.0f}}));
  const hl::synth::Instrument bell = Chime();
  clip.Note(0.18f, bell, MidiHz(88.0f), 0.15f, 0.8f, 3u);
  clip.Note(0.28f, bell, MidiHz(93.0f), 0.4f, 1.0f, 4u);
  // This faint rising shimmer enters with the second bell and ends at 0.78 s, leaving 0.22 s of
  // the clip for the reverb tail.
  clip.Tone(0.28f, 0.5f, Waveform::Sine, Glide({{0.0f, 2800.0f}, {0.5f, 4200.0f}}),
            Contour({{0.0f, 0.0f}, {0.05f, 0.12f}, {0.5f, 0.0f}}));
  clip.Reverb(0.35f, 0.5f, 0.4f);
  return clip.Finish(0.75f);
}

}  // namespace

// The functions are listed, not called, so nothing is rendered here. Several names bear no
// likeness to their function, and this table alone ties them together.
EffectGroup InterfaceEffects() {
  return {"interface",
          {{"Click", Click},
           {"buble04", PopupBubble},
           {"buble02", CookingBubbles},
           {"rclick-13693", StoryNext},
           {"SE_Add_Friend", FriendJoins},
           {"item_unlock", LockOpened}}};
}

}  // namespace tools::audio
