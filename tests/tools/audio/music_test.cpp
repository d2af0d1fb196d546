/*
 * Checks that each score renders to a usable track, that the result measures as music rather than
 * noise or a drone, and that the duration read from the score text agrees with the rendering.
 * Rendered tracks are shared between the tests through the clip cache.
 */
#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/synth/score.h"
#include "tests/tools/audio/audio_assets.h"
#include "tests/tools/audio/clip_measures.h"

using namespace audio_assets;
using namespace audio_measures;

TEST_CASE("every track renders to 30 to 90 seconds of audible, unclipped mono") {
  for (const PlayedClip& clip : PlayedClipsOf(true)) {
    CAPTURE(clip.name);
    const hl::synth::Pcm& pcm = Clip(clip);
    REQUIRE(!pcm.samples.empty());
    CHECK(pcm.channels == 1);
    CHECK(pcm.sampleRate == hl::synth::kSampleRate);
    const std::vector<float> x = Samples(pcm);
    const double seconds = static_cast<double>(x.size()) / hl::synth::kSampleRate;
    CHECK(seconds >= 30.0);
    CHECK(seconds <= 90.0);
    CHECK(Rms(x, 0, x.size()) > 0.05);
    // Stays a little below full scale, where peaks would be cut off.
    CHECK(Peak(x) < 0.98f);
  }
}

TEST_CASE("every track is music: tonal notes that move, on a steady beat") {
  for (const PlayedClip& clip : PlayedClipsOf(true)) {
    CAPTURE(clip.name);
    const std::vector<float> x = Samples(Clip(clip));
    REQUIRE(!x.empty());
    CHECK(Flatness(x) < 0.1);
    CHECK(BeatStrength(x) > 0.3);
    const std::vector<int> classes = LeadingPitchClasses(x);
    int changes = 0;
    // Counts entries that differ from the one before: 0, 0, 4, 4, 0 gives 2. Together with the
    // number of distinct classes this rules out a held chord.
    for (std::size_t i = 1; i < classes.size(); ++i) changes += classes[i] != classes[i - 1] ? 1 : 0;
    CHECK(std::set<int>(classes.begin(), classes.end()).size() >= 5);
    CHECK(changes >= 20);
  }
}

TEST_CASE("the length the player reads from a score is the length it renders to") {
  for (const PlayedClip& clip : PlayedClipsOf(true)) {
    CAPTURE(clip.name);
    std::string text;
    // Reads the score text itself, since the cached clip holds only the rendered samples.
    std::ifstream in(AssetPath("Audio/BGM/" + clip.name + ".score"), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const double seconds = static_cast<double>(Clip(clip).samples.size()) / hl::synth::kSampleRate;
    // The tolerance is relative, roughly 0.06 ms for a 60 second track.
    CHECK(hl::synth::ScoreDuration(text) == doctest::Approx(seconds).epsilon(1e-6));
  }
}
