/*
 * Renders single notes by adding them into a caller's buffer. AddNote hands drums to AddDrumHit;
 * other sources run block by block through a ToneSource, an optional low-pass and the envelope.
 * The oscillator phases, string and filter memory live for one note and carry over from block to
 * block, so blocks must be rendered in order.
 */
#include "engine/synth/instrument.h"

#include <cmath>
#include <optional>

#include "engine/synth/filter.h"
#include "engine/synth/pcm.h"
#include "engine/synth/pluck.h"

namespace hl::synth {

namespace {

// Pitch, vibrato and filter move once per block; the ear cannot tell at this rate.
constexpr int kBlock = 64;

// Returns a frequency multiplier: a swing of 12 semitones would double the pitch. The phase counts
// from the end of the delay and the depth swells over 0.3 s, so the pitch leaves its resting value
// without a jump.
float VibratoFactor(const Instrument& in, float t) {
  if (in.vibratoDepth <= 0.0f || in.vibratoRate <= 0.0f || t < in.vibratoDelay) return 1.0f;
  const float swell = t - in.vibratoDelay < 0.3f ? (t - in.vibratoDelay) / 0.3f : 1.0f;
  const float semitones = in.vibratoDepth * swell * SineOfPhase(in.vibratoRate * (t - in.vibratoDelay));
  return std::exp2(semitones / 12.0f);
}

// Fills one block of the note's raw tone, before filter and envelope.
class ToneSource {
 public:
  // The second oscillator gets its own seed so that two noise sources differ. fmFall_ is a
  // per-sample factor that brings the depth to 1/e, about 0.37, after fmDecay seconds; the 0.01
  // floor keeps the division finite.
  ToneSource(const Instrument& in, float frequency, std::uint32_t seed)
      : in_(in),
        first_(in.waveform, in.duty, seed),
        second_(in.waveform, in.duty, seed ^ 0x5bd1e995u),
        detuneFactor_(std::exp2(in.detune / 1200.0f)),
        fmFall_(std::exp(-1.0f / ((in.fmDecay > 0.01f ? in.fmDecay : 0.01f) * kSampleRate))) {
    // An offset start keeps the detuned pair from beginning the note in step.
    second_.SetPhase(0.37);
    if (in.source == Source::Pluck) string_.emplace(frequency, in.brightness, in.ring, seed);
  }

  void Fill(float* block, int count, float frequency) {
    switch (in_.source) {
      case Source::Wave:
        if (in_.detune != 0.0f) {
          first_.Add(block, count, frequency, 0.6f);
          second_.Add(block, count, frequency * detuneFactor_, 0.6f);
        } else {
          first_.Add(block, count, frequency, 1.0f);
        }
        break;
      case Source::Pluck:
        // The string was tuned in the constructor, so the frequency passed here, vibrato included,
        // does not reach it.
        for (int i = 0; i < count; ++i) block[i] += string_->Next();
        break;
      case Source::Fm: {
        const double carrierStep = static_cast<double>(frequency) / kSampleRate;
        const double modulatorStep = carrierStep * in_.fmRatio;
        for (int i = 0; i < count; ++i) {
          // The depth settles towards 15% of fmIndex rather than zero, so a long note keeps some
          // of its overtones.
          const float depth = in_.fmIndex * (0.15f + 0.85f * fmDepth_);
          // The factor is 1 / (2 pi): it turns a modulation depth in radians into the cycles that
          // SineOfPhase takes.
          block[i] += SineOfPhase(carrier_ + depth * SineOfPhase(modulator_) * 0.15915494f);
          fmDepth_ *= fmFall_;
          carrier_ += carrierStep;
          modulator_ += modulatorStep;
          if (carrier_ >= 1.0) carrier_ -= 1.0;
          // A high fmRatio can move the modulator several cycles per sample, which one subtraction
          // would not wrap: a step of 2.4 needs the floor.
          if (modulator_ >= 1.0) modulator_ -= std::floor(modulator_);
        }
        break;
      }
      case Source::Drum:
        break;
    }
  }

 private:
  const Instrument& in_;
  Oscillator first_;
  Oscillator second_;
  float detuneFactor_;
  std::optional<Pluck> string_;
  double carrier_ = 0.0;
  double modulator_ = 0.0;
  float fmDepth_ = 1.0f;
  float fmFall_;
};

}  // namespace

float SoundingSeconds(const Instrument& instrument, float gate) {
  if (instrument.source == Source::Drum) return DrumSeconds(instrument.drum, instrument.drumDecay);
  // A plucked string rings on after the finger leaves it.
  if (instrument.source == Source::Pluck) return instrument.ring;
  return instrument.envelope.Length(gate);
}

void AddNote(const Instrument& in, float frequency, float gate, float velocity, std::uint32_t seed, float* out,
             int count) {
  const float level = in.gain * velocity;
  if (in.source == Source::Drum) {
    AddDrumHit(in.drum, frequency, in.drumDecay, level, seed, out, count);
    return;
  }
  // With the gate moved to the full ring time, the envelope stays in its held part up to the last
  // sample, however short the written note is.
  if (in.source == Source::Pluck) gate = in.ring;
  const int length = static_cast<int>(SoundingSeconds(in, gate) * kSampleRate);
  const int n = length < count ? length : count;
  const float dt = 1.0f / kSampleRate;
  ToneSource source(in, frequency, seed);
  Biquad filter;
  const bool filtered = in.cutoff > 0.0f;
  const float filterDecay = in.filterDecay > 0.01f ? in.filterDecay : 0.01f;
  float block[kBlock];
  for (int start = 0; start < n; start += kBlock) {
    const int size = n - start < kBlock ? n - start : kBlock;
    const float t0 = start * dt;
    // Fill adds to the block, so the previous block's samples must be cleared first.
    for (int i = 0; i < size; ++i) block[i] = 0.0f;
    source.Fill(block, size, frequency * VibratoFactor(in, t0));
    if (filtered) {
      // Without a filter envelope the coefficients are set once, on the first block. With cutoff
      // 1000 and filterEnvelope 1, the cutoff starts at 2000 Hz and is near 1290 Hz after
      // filterDecay seconds.
      if (start == 0 || in.filterEnvelope != 0.0f) {
        filter.Set(FilterType::LowPass, in.cutoff * std::exp2(in.filterEnvelope * std::exp(-t0 / filterDecay)),
                   in.resonance);
      }
      for (int i = 0; i < size; ++i) block[i] = filter.Process(block[i]);
    }
    // The envelope is read per sample, unlike pitch and cutoff, because a level held for a whole
    // block would step audibly in a fast attack.
    for (int i = 0; i < size; ++i) out[start + i] += block[i] * level * in.envelope.LevelAt(t0 + i * dt, gate);
  }
}

}  // namespace hl::synth
