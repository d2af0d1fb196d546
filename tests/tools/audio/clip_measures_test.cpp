// The measures the music checks rest on must tell music from noise and from a drone.
#include <doctest/doctest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/synth/pcm.h"
#include "engine/synth/random.h"
#include "tests/tools/audio/clip_measures.h"

using namespace audio_measures;

namespace {

constexpr double kRate = hl::synth::kSampleRate;

std::vector<float> Noise(double seconds) {
  // The fixed seed gives the same noise on every run, so the thresholds below are checked against
  // the same samples.
  hl::synth::Random random(5u);
  std::vector<float> x(static_cast<std::size_t>(seconds * kRate));
  for (float& v : x) v = 0.3f * random.Signed();
  return x;
}

// A steady 220 Hz sine, an A, with no onsets after its start.
std::vector<float> Drone(double seconds) {
  std::vector<float> x(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.3f * static_cast<float>(std::sin(2.0 * M_PI * 220.0 * i / kRate));
  return x;
}

// Half-second notes of a C major scale, each struck and fading: a tune on a beat.
std::vector<float> Scale(double seconds) {
  const double notes[] = {261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88};
  std::vector<float> x(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = i / kRate;
    // At 1.25 s this is note 2, 329.63 Hz, struck 0.25 s ago and faded to exp(-1.5), about 0.22.
    // Timing the sine from the strike starts each note at zero, and the scale begins again after
    // seven notes, or 3.5 s.
    const int note = static_cast<int>(t / 0.5);
    const double since = t - note * 0.5;
    x[i] = 0.3f * static_cast<float>(std::exp(-since * 6.0) * std::sin(2.0 * M_PI * notes[note % 7] * since));
  }
  return x;
}

}  // namespace

TEST_CASE("a steady beat stands out from noise and from a drone") {
  // The half-second note spacing lies inside the range of periods the measure searches.
  CHECK(BeatStrength(Scale(20.0)) > 0.5);
  CHECK(BeatStrength(Noise(20.0)) < 0.2);
  CHECK(BeatStrength(Drone(20.0)) < 0.2);
}

TEST_CASE("notes are tonal and noise is flat") {
  CHECK(Flatness(Scale(10.0)) < 0.05);
  CHECK(Flatness(Drone(10.0)) < 0.05);
  CHECK(Flatness(Noise(10.0)) > 0.4);
}

TEST_CASE("a tune moves through pitch classes and a drone holds one") {
  const std::vector<int> tune = LeadingPitchClasses(Scale(10.0));
  // Ten seconds hold 20 notes, so the whole scale is heard at least twice. The set ignores order
  // and repeats and must contain no class outside C major.
  CHECK(std::set<int>(tune.begin(), tune.end()) == std::set<int>{0, 2, 4, 5, 7, 9, 11});
  const std::vector<int> drone = LeadingPitchClasses(Drone(10.0));
  CHECK(std::set<int>(drone.begin(), drone.end()) == std::set<int>{9});
}

TEST_CASE("the fingerprints of different sounds differ, of the same sound match") {
  // Both calls build identical samples, so only rounding separates the result from 1.
  CHECK(Similarity(Fingerprint(Scale(3.0)), Fingerprint(Scale(3.0))) == doctest::Approx(1.0));
  CHECK(Similarity(Fingerprint(Scale(3.0)), Fingerprint(Noise(3.0))) < 0.5);
  CHECK(Similarity(Fingerprint(Drone(3.0)), Fingerprint(Noise(3.0))) < 0.5);
}
