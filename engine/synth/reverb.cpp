#include "engine/synth/reverb.h"

#include <cmath>

#include "engine/synth/pcm.h"

namespace hl::synth {

namespace {

// Mutually prime lengths (in samples at the game's rate) so the echoes do not pile up.
constexpr std::array<int, 6> kCombLengths = {558, 594, 638, 678, 711, 745};
constexpr std::array<int, 3> kAllPassLengths = {278, 220, 170};

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

Reverb::Reverb(float roomSize, float damping)
    : feedback_(0.7f + 0.27f * Clamp01(roomSize)), damping_(0.05f + 0.6f * Clamp01(damping)) {
  for (std::size_t i = 0; i < combs_.size(); ++i) combs_[i].line.assign(kCombLengths[i], 0.0f);
  for (std::size_t i = 0; i < allPasses_.size(); ++i) allPasses_[i].line.assign(kAllPassLengths[i], 0.0f);
}

float Reverb::Process(float x) {
  const float input = x * 0.2f;
  float out = 0.0f;
  for (Comb& comb : combs_) {
    const float delayed = comb.line[comb.position];
    comb.store = delayed + (comb.store - delayed) * damping_;
    comb.line[comb.position] = input + comb.store * feedback_;
    if (++comb.position == static_cast<int>(comb.line.size())) comb.position = 0;
    out += delayed;
  }
  for (AllPass& pass : allPasses_) {
    const float delayed = pass.line[pass.position];
    pass.line[pass.position] = out + delayed * 0.5f;
    out = delayed - out;
    if (++pass.position == static_cast<int>(pass.line.size())) pass.position = 0;
  }
  return out;
}

float Reverb::TailSeconds() const {
  // Each round trip through the longest comb loses `feedback_`; count trips down to -70 dB.
  const float trips = std::log(0.0003f) / std::log(feedback_);
  return trips * kCombLengths.back() / kSampleRate + 0.05f;
}

Echo::Echo(int delaySamples, float feedback)
    : line_(delaySamples > 1 ? delaySamples : 1, 0.0f), feedback_(Clamp01(feedback) * 0.95f) {}

float Echo::TailSeconds() const {
  const float repeats = feedback_ > 0.001f ? std::log(0.0003f) / std::log(feedback_) + 1.0f : 1.0f;
  return repeats * static_cast<float>(line_.size()) / kSampleRate;
}

float Echo::Process(float x) {
  const float delayed = line_[position_];
  // Each repeat a little darker, as echoes off the water sound.
  tone_ += 0.5f * (delayed - tone_);
  line_[position_] = x + tone_ * feedback_;
  if (++position_ == static_cast<int>(line_.size())) position_ = 0;
  return delayed;
}

}  // namespace hl::synth
