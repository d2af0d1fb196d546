/*
 * Checks the sound effects one by one for format, length, loudness, file size and clean ends. Most
 * checks use the decoded samples, while the compression test reads the raw file, because decoding
 * hides how a clip was stored.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/audio/audio_assets.h"
#include "tests/tools/audio/clip_measures.h"

using namespace audio_assets;
using namespace audio_measures;

namespace {

constexpr double kRate = hl::synth::kSampleRate;

}  // namespace

TEST_CASE("every effect is 16-bit mono at the game's rate, audible and short") {
  int overLong = 0;
  for (const PlayedClip& clip : PlayedClipsOf(false)) {
    CAPTURE(clip.name);
    const hl::synth::Pcm& pcm = Clip(clip);
    // An empty clip failed to load. REQUIRE ends the whole test case here, so later effects are
    // not checked.
    REQUIRE(!pcm.samples.empty());
    CHECK(pcm.channels == 1);
    CHECK(pcm.sampleRate == hl::synth::kSampleRate);
    const std::vector<float> x = Samples(pcm);
    const double seconds = static_cast<double>(x.size()) / kRate;
    CHECK(seconds >= 0.04);
    CHECK(seconds <= 3.0);
    if (seconds > 1.5) ++overLong;
    CHECK(Peak(x) > 0.3f);
    CHECK(Rms(x, 0, x.size()) > 0.02);
  }
  // Effects are mostly short; a fanfare or a big blast may run longer.
  CHECK(overLong <= 4);
}

TEST_CASE("every effect ships as 4-bit IMA ADPCM, about a quarter of 16-bit PCM") {
  for (const PlayedClip& clip : PlayedClipsOf(false)) {
    CAPTURE(clip.name);
    std::ifstream in(AssetPath("Audio/SE/" + clip.name + ".wav"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the fixed offsets read below, the highest of which is 34.
    REQUIRE(bytes.size() > 40);
    // The format chunk opens the file: its tag, then at 34 the bits a sample.
    CHECK(bytes.compare(12, 4, "fmt ") == 0);
    // Bytes 20 and 21 are the WAV format tag, low byte first: 0x0011 is IMA ADPCM.
    CHECK(static_cast<unsigned char>(bytes[20]) == 0x11);
    CHECK(static_cast<unsigned char>(bytes[21]) == 0);
    CHECK(static_cast<unsigned char>(bytes[34]) == 4);
    const std::size_t samples = Clip(clip).samples.size();
    // Allows 26 percent of the 16-bit size plus 64 bytes for headers. For 10000 samples the limit
    // is 5200 + 64 = 5264 bytes, of which the 4-bit codes alone need 5000.
    CHECK(bytes.size() < samples * 2 * 26 / 100 + 64);
  }
}

TEST_CASE("no effect clips") {
  for (const PlayedClip& clip : PlayedClipsOf(false)) {
    CAPTURE(clip.name);
    const std::vector<float> x = Samples(Clip(clip));
    CHECK(Peak(x) < 0.98f);
  }
}

TEST_CASE("one-shot effects start and end at rest, without a click") {
  for (const PlayedClip& clip : PlayedClipsOf(false)) {
    // A looping effect need not come to rest, since its end leads back into its start.
    if (clip.loops) continue;
    CAPTURE(clip.name);
    const std::vector<float> x = Samples(Clip(clip));
    // Also keeps front() and back() below from being called on an empty clip.
    REQUIRE(x.size() > 100);
    CHECK(std::fabs(x.front()) < 0.005f);
    CHECK(std::fabs(x.back()) < 0.005f);
    // The last hundredth of a second is a fade, not a cut.
    const std::size_t tail = static_cast<std::size_t>(0.01 * kRate);
    CHECK(Rms(x, x.size() - tail, x.size()) < 0.02);
  }
}
