/*
 * Builds a sound in one buffer of float samples whose length the constructor fixes. The layer
 * methods turn times into positions through Index and add to what is already there, while Filter,
 * Wobble, Drive and Reverb rework the whole buffer, so they affect only layers added before them.
 * Finish and FinishLoop work on a copy and convert it to Pcm, leaving the clip itself unchanged.
 */
#include "tools/audio/effects/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/synth/pluck.h"
#include "engine/synth/random.h"
#include "engine/synth/reverb.h"

namespace tools::audio {

using hl::synth::kSampleRate;

namespace {

// Noise and Filter set their filter again once per this many samples, which saves work while still
// following a moving frequency in small steps.
constexpr int kFilterStep = 16;

}  // namespace

Clip::Clip(float seconds) : samples_(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}

float Clip::Seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }

// Limits the position to 0 up to samples_.size(). Negative times are raised to 0 before the cast,
// because converting a negative value to an unsigned type can be undefined; late times give the
// size, so loops and pointers built on it stay within the buffer.
std::size_t Clip::Index(float seconds) const {
  const auto index = static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate);
  return std::min(index, samples_.size());
}

void Clip::Tone(float at, float seconds, Waveform wave, const Contour& frequency, const Contour& level, float duty) {
  hl::synth::Oscillator oscillator(wave, duty, 7u);
  const std::size_t begin = Index(at);
  // A layer that runs past the clip is cut off: in a 0.45 s clip, 0.1 s of tone starting at 0.4 s
  // sounds for only 0.05 s.
  const std::size_t end = Index(at + seconds);
  for (std::size_t i = begin; i < end; ++i) {
    const float t = static_cast<float>(i - begin) / kSampleRate;
    samples_[i] += oscillator.Next(frequency.At(t)) * level.At(t);
  }
}

void Clip::Fm(float at, float seconds, const Contour& frequency, float ratio, const Contour& index,
              const Contour& level) {
  const std::size_t begin = Index(at);
  const std::size_t end = Index(at + seconds);
  // Both phases count cycles, not radians, and are doubles so that adding many tiny steps loses
  // little precision.
  double carrier = 0.0;
  double modulator = 0.0;
  for (std::size_t i = begin; i < end; ++i) {
    const float t = static_cast<float>(i - begin) / kSampleRate;
    const float f = frequency.At(t);
    // 0.15915494 is 1 / (2 pi), which turns an index in radians into cycles: an index of 2 shifts
    // the carrier by at most 0.32 of a cycle.
    const float bend = index.At(t) * hl::synth::SineOfPhase(modulator) * 0.15915494f;
    samples_[i] += hl::synth::SineOfPhase(carrier + bend) * level.At(t);
    // Adding up steps keeps the wave continuous while the frequency glides; multiplying the
    // current frequency by the time would make the phase jump.
    carrier += static_cast<double>(f) / kSampleRate;
    modulator += static_cast<double>(f) * ratio / kSampleRate;
  }
}

void Clip::Noise(float at, float seconds, FilterType type, const Contour& frequency, float q, const Contour& level,
                 std::uint32_t seed) {
  hl::synth::Random random(seed);
  hl::synth::Biquad filter;
  const std::size_t begin = Index(at);
  const std::size_t end = Index(at + seconds);
  for (std::size_t i = begin; i < end; ++i) {
    const float t = static_cast<float>(i - begin) / kSampleRate;
    // Counting from `begin` makes the first pass set the filter, so it is never run before it has
    // been set.
    if ((i - begin) % kFilterStep == 0) filter.Set(type, frequency.At(t), q);
    samples_[i] += filter.Process(random.Signed()) * level.At(t);
  }
}

void Clip::Pluck(float at, float frequency, float brightness, float ring, float level, std::uint32_t seed) {
  hl::synth::Pluck string(frequency, brightness, ring, seed);
  const std::size_t begin = Index(at);
  const std::size_t end = Index(at + ring);
  for (std::size_t i = begin; i < end; ++i) {
    // Falls from 1 towards 0 so the string does not stop with a click; the square root holds it up
    // longer, at 0.71 halfway. `end` is already limited to the clip, so a cut-off string fades out
    // too, and an empty range never reaches the division.
    const float fade = 1.0f - static_cast<float>(i - begin) / static_cast<float>(end - begin);
    samples_[i] += string.Next() * level * std::sqrt(fade);
  }
}

void Clip::Hit(float at, Drum drum, float frequency, float decay, float level, std::uint32_t seed) {
  const std::size_t begin = Index(at);
  // The synth gets the room left from `begin` to the end of the clip, which is zero samples for a
  // hit placed at or past the end. Note does the same.
  hl::synth::AddDrumHit(drum, frequency, decay, level, seed, samples_.data() + begin,
                        static_cast<int>(samples_.size() - begin));
}

void Clip::Note(float at, const hl::synth::Instrument& instrument, float frequency, float gate, float velocity,
                std::uint32_t seed) {
  const std::size_t begin = Index(at);
  hl::synth::AddNote(instrument, frequency, gate, velocity, seed, samples_.data() + begin,
                     static_cast<int>(samples_.size() - begin));
}

void Clip::Mix(const Clip& other, float at, float gain) {
  const std::size_t begin = Index(at);
  // The second test drops whatever would run past this clip's end, as mixing does not lengthen it.
  for (std::size_t i = 0; i < other.samples_.size() && begin + i < samples_.size(); ++i) {
    samples_[begin + i] += other.samples_[i] * gain;
  }
}

void Clip::Filter(FilterType type, const Contour& frequency, float q) {
  hl::synth::Biquad filter;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    if (i % kFilterStep == 0) filter.Set(type, frequency.At(static_cast<float>(i) / kSampleRate), q);
    samples_[i] = filter.Process(samples_[i]);
  }
}

void Clip::Wobble(const Contour& rate, float depth) {
  double phase = 0.0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Moves the sine from -1..1 to 0..1, so the gain swings between 1 and 1 - depth: a depth of
    // 0.4 gives 1 down to 0.6.
    const float dip = 0.5f + 0.5f * hl::synth::SineOfPhase(phase);
    samples_[i] *= 1.0f - depth * dip;
    phase += static_cast<double>(rate.At(t)) / kSampleRate;
  }
}

void Clip::Drive(float drive) {
  // Dividing by this keeps a sample of 1 at 1 while quieter ones are raised: with drive 2, 0.5
  // becomes about 0.79. `drive` must not be 0, which would make the divisor 0.
  const float norm = std::tanh(drive);
  for (float& x : samples_) x = std::tanh(x * drive) / norm;
}

void Clip::Reverb(float wet, float room, float damping) {
  hl::synth::Reverb reverb(room, damping);
  // The dry sound keeps its level and the echo is added on top. The buffer does not grow, so the
  // clip needs spare time at its end for the echo to ring out.
  for (float& x : samples_) x += wet * reverb.Process(x);
}

hl::synth::Pcm Clip::Finish(float peak) const {
  hl::synth::Signal out = samples_;
  // Scaled before trimming, so that the fixed threshold below is compared with samples at their
  // output level.
  hl::synth::ScaleToPeak(out, peak);
  // Every byte is downloaded: drop a tail that has fallen below hearing (-60 dB).
  std::size_t end = out.size();
  while (end > 0 && std::fabs(out[end - 1]) < 0.001f) --end;
  // Keeps 10 ms after the last audible sample to give the closing fade some room, but never more
  // than the clip had.
  out.resize(std::min(out.size(), end + static_cast<std::size_t>(0.01f * kSampleRate)));
  hl::synth::FadeEdges(out, 0.002f, 0.02f);
  // Scaled a second time because the fades may have lowered the loudest sample.
  hl::synth::ScaleToPeak(out, peak);
  return hl::synth::ToPcm(out);
}

// The clip should be longer than the loop by the tail to be wrapped: CoinDrain builds 1.6 s for a
// 1.2 s loop. Unlike Finish, this neither trims nor fades, since either would break the seam.
hl::synth::Pcm Clip::FinishLoop(float loopSeconds, float peak) const {
  hl::synth::Signal out = samples_;
  hl::synth::FoldIntoLoop(out, static_cast<std::size_t>(std::lround(loopSeconds * kSampleRate)));
  hl::synth::ScaleToPeak(out, peak);
  hl::synth::StartAtZeroCrossing(out, static_cast<std::size_t>(0.02f * kSampleRate));
  return hl::synth::ToPcm(out);
}

}  // namespace tools::audio
