#pragma once

#include <array>
#include <vector>

namespace hl::synth {

// A small room: parallel damped combs into series all-passes. Returns only the wet signal.
class Reverb {
 public:
  // `roomSize` and `damping` in 0..1.
  explicit Reverb(float roomSize = 0.6f, float damping = 0.4f);

  float Process(float x);
  // Seconds until an impulse has died away to silence.
  float TailSeconds() const;

 private:
  struct Comb {
    std::vector<float> line;
    int position = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    int position = 0;
  };

  std::array<Comb, 6> combs_;
  std::array<AllPass, 3> allPasses_;
  float feedback_;
  float damping_;
};

// A feedback delay, e.g. a dotted-eighth echo on a lead. Returns only the echoes.
class Echo {
 public:
  Echo(int delaySamples, float feedback);

  float Process(float x);
  // Seconds until the repeats have died away to silence.
  float TailSeconds() const;

 private:
  std::vector<float> line_;
  int position_ = 0;
  float feedback_;
  float tone_ = 0.0f;
};

}  // namespace hl::synth
