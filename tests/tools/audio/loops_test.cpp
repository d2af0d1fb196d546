#include <doctest/doctest.h>

#include <cmath>

#include "tests/tools/audio/audio_assets.h"
#include "tests/tools/audio/clip_measures.h"

using namespace audio_assets;
using namespace audio_measures;

TEST_CASE("looping clips run on from their end into their start without a seam") {
  int loops = 0;
  for (const PlayedClip& clip : PlayedClips()) {
    if (!clip.loops) continue;
    ++loops;
    CAPTURE(clip.name);
    const std::vector<float> x = Samples(Clip(clip));
    REQUIRE(x.size() > 10000);
    // The first play starts from silence, so the loop starts near zero ...
    CHECK(std::fabs(x.front()) < 0.02f);
    // ... and the step from the last sample to the first is like any other step of the wave.
    CHECK(std::fabs(x.front() - x.back()) < 4.0 * TypicalStep(x) + 0.002);
    // No dead air on either side of the seam: the half second before it is about as full
    // as the half second after (which may open on a louder downbeat).
    const std::size_t span = static_cast<std::size_t>(0.5 * hl::synth::kSampleRate);
    const double before = Rms(x, x.size() - span, x.size());
    const double after = Rms(x, 0, span);
    CHECK(before > 0.3 * after);
    CHECK(after > 0.3 * before);
  }
  // The six music tracks and the coins draining into a lock.
  CHECK(loops == 7);
}
