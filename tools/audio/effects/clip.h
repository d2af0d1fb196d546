#pragma once

#include <cmath>
#include <cstdint>

#include "engine/synth/drums.h"
#include "engine/synth/envelope.h"
#include "engine/synth/filter.h"
#include "engine/synth/instrument.h"
#include "engine/synth/oscillator.h"
#include "engine/synth/pcm.h"
#include "engine/synth/signal.h"

namespace tools::audio {

using hl::synth::Contour;
using hl::synth::Drum;
using hl::synth::FilterType;
using hl::synth::Waveform;

// Contours of frequency glide in equal ratios, as the ear hears pitch.
inline Contour Glide(std::initializer_list<std::pair<float, float>> points) {
  return Contour(points, Contour::Shape::Exponential);
}

// A level that jumps up to `peak` over `attack` seconds and dies away, about exponentially, by `seconds`.
inline Contour Strike(float attack, float seconds, float peak = 1.0f) {
  const float d = seconds - attack;
  return Contour({{0.0f, 0.0f}, {attack, peak}, {attack + 0.1f * d, 0.6f * peak}, {attack + 0.25f * d, 0.32f * peak},
                  {attack + 0.45f * d, 0.14f * peak}, {attack + 0.7f * d, 0.04f * peak}, {seconds, 0.0f}});
}

// A level that swells in to `peak` over `rise` seconds, holds, and fades out over the last `fall` seconds.
inline Contour Swell(float rise, float seconds, float fall, float peak = 1.0f) {
  return Contour({{0.0f, 0.0f}, {rise, peak}, {seconds - fall, peak}, {seconds, 0.0f}});
}

// Frequency of a MIDI note number (60 is middle C, 69 is A 440 Hz).
inline float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// A sound effect being built: layers are added at times in seconds from its start,
// each layer's contours measured from its own start.
class Clip {
 public:
  explicit Clip(float seconds);

  float Seconds() const;

  void Tone(float at, float seconds, Waveform wave, const Contour& frequency, const Contour& level,
            float duty = 0.5f);
  // Two-operator FM: bells, chimes and metal.
  void Fm(float at, float seconds, const Contour& frequency, float ratio, const Contour& index, const Contour& level);
  void Noise(float at, float seconds, FilterType type, const Contour& frequency, float q, const Contour& level,
             std::uint32_t seed);
  void Pluck(float at, float frequency, float brightness, float ring, float level, std::uint32_t seed);
  void Hit(float at, Drum drum, float frequency, float decay, float level, std::uint32_t seed);
  void Note(float at, const hl::synth::Instrument& instrument, float frequency, float gate, float velocity,
            std::uint32_t seed);
  void Mix(const Clip& other, float at, float gain);

  // Whole-clip processing.
  void Filter(FilterType type, const Contour& frequency, float q);
  // Multiplies by a wobble of `rate` Hz that dips the level by up to `depth`: growl, flutter.
  void Wobble(const Contour& rate, float depth);
  // Soft saturation for grit; `drive` 1 leaves quiet sounds nearly clean.
  void Drive(float drive);
  void Reverb(float wet, float room, float damping);

  // The finished one-shot: short ramps at both ends, loudest sample at `peak`.
  hl::synth::Pcm Finish(float peak) const;
  // The finished loop: tails past the end wrapped onto the start, starting at a zero crossing.
  hl::synth::Pcm FinishLoop(float loopSeconds, float peak) const;

 private:
  std::size_t Index(float seconds) const;

  hl::synth::Signal samples_;
};

}  // namespace tools::audio
