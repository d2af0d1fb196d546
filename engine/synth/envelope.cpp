/*
 * Evaluates note envelopes and breakpoint curves as functions of time alone. Adsr::LevelAt follows
 * the held part through HeldLevel and, once the gate has passed, fades from the level reached
 * there. Contour::At walks its points in order and interpolates inside the segment that holds the
 * time, so the points must be given in rising time.
 */
#include "engine/synth/envelope.h"

#include <cmath>

namespace hl::synth {

namespace {

// The held part before the release, which starts from wherever this left off.
float HeldLevel(const Adsr& env, float t) {
  const float attack = env.attack > 0.0005f ? env.attack : 0.0005f;
  if (t < attack) return t / attack;
  const float intoDecay = t - attack;
  if (env.decay <= 0.0f || intoDecay >= env.decay) return env.sustain;
  // A curved fall sounds more natural than a straight line.
  const float remaining = 1.0f - intoDecay / env.decay;
  return env.sustain + (1.0f - env.sustain) * remaining * remaining;
}

}  // namespace

float Adsr::LevelAt(float t, float gate) const {
  if (t < 0.0f) return 0.0f;
  if (t < gate) return HeldLevel(*this, t);
  // A gate shorter than the attack releases from a partial level: attack 0.1 and gate 0.05 start
  // the fall at 0.5, with no jump.
  const float start = HeldLevel(*this, gate);
  if (release <= 0.0f) return 0.0f;
  const float into = (t - gate) / release;
  if (into >= 1.0f) return 0.0f;
  const float remaining = 1.0f - into;
  return start * remaining * remaining;
}

Contour::Contour(std::initializer_list<std::pair<float, float>> points, Shape shape)
    : points_(points), shape_(shape) {}

float Contour::At(float seconds) const {
  if (points_.empty()) return 0.0f;
  if (seconds <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (seconds < t1) {
      const auto& [t0, v0] = points_[i - 1];
      const float span = t1 - t0;
      const float u = span > 0.0f ? (seconds - t0) / span : 1.0f;
      // The ratio form needs both ends above zero; otherwise the segment falls back to linear.
      // Halfway from 100 to 400 it gives 200, where linear gives 250.
      if (shape_ == Shape::Exponential && v0 > 0.0f && v1 > 0.0f) {
        return v0 * std::pow(v1 / v0, u);
      }
      return v0 + (v1 - v0) * u;
    }
  }
  return points_.back().second;
}

}  // namespace hl::synth
