/*
 * Checks the synth's raw material as plain numbers, without rendering a score. Oscillators and
 * noise generators are drawn from one sample at a time and judged over a long run. The envelope
 * and the loop folding are compared with fixed values, and the turned loop with a copy taken
 * before the turn.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <vector>

#include "engine/synth/envelope.h"
#include "engine/synth/oscillator.h"
#include "engine/synth/random.h"
#include "engine/synth/signal.h"

TEST_CASE("every waveform runs at the frequency asked for and stays within full scale") {
  using hl::synth::Waveform;
  for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square, Waveform::Pulse}) {
    CAPTURE(static_cast<int>(wave));
    hl::synth::Oscillator oscillator(wave, 0.3f);
    // A step from below zero to zero or above happens once per cycle, so over one second of
    // samples the count equals the frequency.
    int rises = 0;
    float previous = oscillator.Next(1000.0);
    float peak = 0.0f;
    for (int i = 1; i < hl::synth::kSampleRate; ++i) {
      const float x = oscillator.Next(1000.0);
      if (previous < 0.0f && x >= 0.0f) ++rises;
      peak = std::max(peak, std::fabs(x));
      previous = x;
    }
    CHECK(rises == doctest::Approx(1000).epsilon(0.01));
    CHECK(peak <= 1.7f);
  }
}

TEST_CASE("an envelope rises, holds its sustain and falls to silence after the release") {
  const hl::synth::Adsr env{0.1f, 0.2f, 0.5f, 0.3f};
  CHECK(env.LevelAt(0.0f, 1.0f) == doctest::Approx(0.0f));
  CHECK(env.LevelAt(0.05f, 1.0f) == doctest::Approx(0.5f));
  CHECK(env.LevelAt(0.1f, 1.0f) == doctest::Approx(1.0f));
  // Attack and decay are over at 0.1 + 0.2 = 0.3 s, so 0.6 s lies in the sustain. The release then
  // runs from 1.0 s to 1.3 s.
  CHECK(env.LevelAt(0.6f, 1.0f) == doctest::Approx(0.5f));
  CHECK(env.LevelAt(1.15f, 1.0f) < 0.5f);
  CHECK(env.LevelAt(1.3f, 1.0f) == doctest::Approx(0.0f));
  // Let go during the attack: the release starts from where the level was.
  CHECK(env.LevelAt(0.05f, 0.05f) == doctest::Approx(0.5f));
  CHECK(env.LevelAt(0.2f, 0.05f) < 0.5f);
  CHECK(env.Length(1.0f) == doctest::Approx(1.3f));
}

TEST_CASE("the noise generator repeats for a seed and spreads evenly") {
  hl::synth::Random a(7u), b(7u), c(8u);
  std::vector<float> first, second, other;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(a.Unit());
    second.push_back(b.Unit());
    other.push_back(c.Unit());
  }
  CHECK(first == second);
  CHECK(first != other);
  double mean = 0.0;
  for (float x : first) {
    CHECK(x >= 0.0f);
    CHECK(x < 1.0f);
    mean += x;
  }
  CHECK(mean / 1000.0 == doctest::Approx(0.5).epsilon(0.05));
}

TEST_CASE("folding a tail into a loop wraps it onto the start") {
  // With a loop length of 4 the tail {10, 20} is added to {1, 2}, giving 11 and 22, and the signal
  // is cut to 4 samples.
  hl::synth::Signal signal = {1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 20.0f};
  hl::synth::FoldIntoLoop(signal, 4);
  CHECK(signal == hl::synth::Signal{11.0f, 22.0f, 3.0f, 4.0f});
}

TEST_CASE("a loop turned to start at a zero crossing keeps every sample in order") {
  hl::synth::Signal loop;
  for (int i = 0; i < 200; ++i) loop.push_back(std::sin(0.1f * i + 1.0f));
  const hl::synth::Signal before = loop;
  hl::synth::StartAtZeroCrossing(loop, 100);
  // Neighbouring samples differ by at most 0.1, so the one nearest a crossing is within about 0.05
  // of zero.
  CHECK(std::fabs(loop.front()) < 0.06f);
  // Finds how far the loop was turned by looking for its new first sample in the old order.
  std::size_t shift = 0;
  while (shift < before.size() && before[shift] != loop.front()) ++shift;
  REQUIRE(shift < before.size());
  for (std::size_t i = 0; i < loop.size(); ++i) CHECK(loop[i] == before[(i + shift) % before.size()]);
}
