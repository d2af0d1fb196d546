#pragma once

#include <initializer_list>
#include <vector>

namespace hl::synth {

// Attack, decay, sustain, release: the level of a note as a pure function of time,
// so a note can be rendered on its own without a running voice.
struct Adsr {
  float attack = 0.005f;   // seconds
  float decay = 0.1f;      // seconds
  float sustain = 0.7f;    // level, 0..1
  float release = 0.1f;    // seconds

  // Level `t` seconds after the note starts, for a note held `gate` seconds.
  float LevelAt(float t, float gate) const;
  // Seconds until a note held `gate` seconds is silent.
  float Length(float gate) const { return gate + release; }
};

// A level or frequency that moves through points (seconds, value); held flat outside them.
class Contour {
 public:
  enum class Shape { Linear, Exponential };

  Contour(std::initializer_list<std::pair<float, float>> points, Shape shape = Shape::Linear);

  float At(float seconds) const;
  float End() const { return points_.empty() ? 0.0f : points_.back().first; }

 private:
  std::vector<std::pair<float, float>> points_;
  Shape shape_;
};

}  // namespace hl::synth
