#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/synth/wav.h"
#include "tests/engine/audio_test_support.h"

using namespace audio_test;

namespace {

constexpr double kPi = 3.141592653589793;

// Frames of a mono or stereo sound, each sample given by `sample(frame, channel)`.
template <typename F>
hl::synth::Pcm Sound(int channels, int frames, F sample) {
  hl::synth::Pcm pcm;
  pcm.channels = channels;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(static_cast<std::int16_t>(std::lround(sample(i, c))));
  }
  return pcm;
}

double Sine(int frame, double hz, double amplitude) {
  return amplitude * std::sin(2.0 * kPi * hz * frame / hl::synth::kSampleRate);
}

// Uniform noise from a fixed seed.
hl::synth::Pcm Noise(int frames, double amplitude) {
  std::uint32_t state = 12345;
  return Sound(1, frames, [&](int, int) {
    state = state * 1664525u + 1013904223u;
    return amplitude * ((state >> 8) / 16777216.0 * 2.0 - 1.0);
  });
}

// Signal to noise ratio of `decoded` against `original`, in decibels.
double SnrDb(const hl::synth::Pcm& original, const hl::synth::Pcm& decoded) {
  double signal = 0.0, noise = 0.0;
  for (std::size_t i = 0; i < original.samples.size(); ++i) {
    const double x = original.samples[i];
    const double miss = x - decoded.samples[i];
    signal += x * x;
    noise += miss * miss;
  }
  return noise == 0.0 ? 1000.0 : 10.0 * std::log10(signal / noise);
}

int LargestMiss(const hl::synth::Pcm& original, const hl::synth::Pcm& decoded) {
  int largest = 0;
  for (std::size_t i = 0; i < original.samples.size(); ++i) {
    largest = std::max(largest, std::abs(original.samples[i] - decoded.samples[i]));
  }
  return largest;
}

hl::synth::Pcm RoundTrip(const hl::synth::Pcm& pcm) {
  hl::synth::Pcm back;
  std::string error;
  const bool read = hl::synth::DecodeWav(hl::synth::EncodeWavAdpcm(pcm), back, error);
  CHECK_MESSAGE(read, error);
  return back;
}

// The byte at `at` of a file written by EncodeWavAdpcm: the format at 20 (block size at 32,
// bits a sample at 34, frames a block at 38), the frame count at 48, the data's size at 56 and
// its first block at 60.
void PutU16At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  bytes[at] = static_cast<std::uint8_t>(v & 0xff);
  bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  PutU16At(bytes, at, v & 0xffff);
  PutU16At(bytes, at + 2, v >> 16);
}

constexpr std::size_t kBlockBytesAt = 32;
constexpr std::size_t kBitsAt = 34;
constexpr std::size_t kBlockFramesAt = 38;
constexpr std::size_t kFramesAt = 48;
constexpr std::size_t kDataSizeAt = 56;
constexpr std::size_t kDataAt = 60;

// The format chunk of an IMA ADPCM file with its frames a block.
std::vector<std::uint8_t> AdpcmFormat(int channels, int rate, int blockBytes, int blockFrames) {
  std::vector<std::uint8_t> body = FormatBody(channels, rate, 4, 0x11, blockBytes);
  PutU16(body, 2);
  PutU16(body, static_cast<std::uint32_t>(blockFrames));
  return body;
}

}  // namespace

TEST_CASE("IMA ADPCM reads back as its sound within a stated error, at a quarter of the size") {
  struct Case {
    const char* what;
    hl::synth::Pcm pcm;
    double minSnrDb;  // signal to noise of the decoded sound
    int maxMiss;      // largest difference of one sample
  };
  const std::vector<Case> cases = {
      {"a sine", Sound(1, 3000, [](int i, int) { return Sine(i, 440.0, 16000.0); }), 35.0, 600},
      {"a low sine", Sound(1, 3000, [](int i, int) { return Sine(i, 55.0, 24000.0); }), 45.0, 200},
      // Every edge of a square costs the decoder one sample to reach the other side.
      {"a full-scale square", Sound(1, 3000, [](int i, int) { return (i / 110) % 2 ? -32767.0 : 32767.0; }), 30.0,
       8192},
      {"noise", Noise(3000, 10000.0), 14.0, 8192},
      {"a length that is not a multiple of the block",
       Sound(1, 3 * 1017 + 10, [](int i, int) { return Sine(i, 300.0, 12000.0); }), 38.0, 400},
      {"stereo, each side its own tone",
       Sound(2, 2500, [](int i, int c) { return Sine(i, c == 0 ? 440.0 : 660.0, 12000.0); }), 33.0, 800},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    const std::vector<std::uint8_t> bytes = hl::synth::EncodeWavAdpcm(c.pcm);
    // 4 bits a sample, 4 bytes of header a channel for each 1017 frames, 60 bytes of file header.
    const std::size_t frames = c.pcm.samples.size() / static_cast<std::size_t>(c.pcm.channels);
    const std::size_t blocks = (frames + 1016) / 1017;
    CHECK(bytes.size() <= c.pcm.samples.size() / 2 + blocks * 4 * static_cast<std::size_t>(c.pcm.channels) + 64);
    hl::synth::Pcm back;
    std::string error;
    REQUIRE_MESSAGE(hl::synth::DecodeWav(bytes, back, error), error);
    CHECK(back.channels == c.pcm.channels);
    CHECK(back.sampleRate == c.pcm.sampleRate);
    REQUIRE(back.samples.size() == c.pcm.samples.size());
    CHECK(SnrDb(c.pcm, back) >= c.minSnrDb);
    CHECK(LargestMiss(c.pcm, back) <= c.maxMiss);
  }
}

TEST_CASE("silence stays silence, before, between and after sounds") {
  const hl::synth::Pcm silence = Sound(1, 2500, [](int, int) { return 0.0; });
  CHECK(RoundTrip(silence).samples == silence.samples);
  // A loud tone from frame 500 to 2500 between silences, across the first block's end.
  const hl::synth::Pcm burst =
      Sound(1, 5000, [](int i, int) { return i < 500 || i >= 2500 ? 0.0 : Sine(i - 500, 500.0, 24000.0); });
  const hl::synth::Pcm back = RoundTrip(burst);
  REQUIRE(back.samples.size() == burst.samples.size());
  // The decoder's step grows by at most 8 of its 89 sizes a sample, so the encoder may start
  // growing it a few samples before a sound, quietly; before that the silence is exact. After
  // a sound the step shrinks by one size a sample: within 128 samples the silence is exact
  // again, to the last sample.
  std::size_t firstSound = back.samples.size();
  std::size_t lastSound = 0;
  int loudestBefore = 0;
  for (std::size_t i = 0; i < back.samples.size(); ++i) {
    if (back.samples[i] == 0) continue;
    firstSound = std::min(firstSound, i);
    lastSound = i;
    if (i < 500) loudestBefore = std::max(loudestBefore, std::abs(back.samples[i]));
  }
  CHECK(firstSound >= 500 - 16);
  CHECK(loudestBefore < 2400);
  CHECK(lastSound < 2500 + 128);
}

TEST_CASE("every length reads back whole, from no frame to a few blocks") {
  for (int channels : {1, 2}) {
    for (int frames : {0, 1, 2, 3, 8, 9, 10, 1016, 1017, 1018, 2034, 2035}) {
      CAPTURE(channels);
      CAPTURE(frames);
      const hl::synth::Pcm pcm =
          Sound(channels, frames, [](int i, int c) { return Sine(i, 200.0 + 100 * c, 8000.0) + 1000; });
      const hl::synth::Pcm back = RoundTrip(pcm);
      REQUIRE(back.samples.size() == pcm.samples.size());
      // Each block of 1017 frames opens on its exact first frame.
      for (std::size_t at = 0; at < pcm.samples.size(); at += 1017 * static_cast<std::size_t>(channels)) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
          CHECK(back.samples[at + c] == pcm.samples[at + c]);
        }
      }
      CHECK(LargestMiss(pcm, back) <= 400);
    }
  }
}

TEST_CASE("the same sound is written to the same bytes") {
  const hl::synth::Pcm pcm = Noise(2500, 12000.0);
  CHECK(hl::synth::EncodeWavAdpcm(pcm) == hl::synth::EncodeWavAdpcm(pcm));
}

TEST_CASE("IMA ADPCM blocks decode as the format defines: step table, code bits, nibble order, clamping") {
  struct Case {
    const char* what;
    int channels;
    std::vector<std::uint8_t> block;
    std::vector<std::int16_t> samples;
  };
  const std::vector<Case> cases = {
      // From 0 at step 7: code 7 moves 0 + 7 + 3 + 1 (index 8, step 16), code 4 moves 2 + 16
      // (index 10, step 19), code 15 moves back 2 + 19 + 9 + 4 (index 18, step 41), code 8
      // moves back 5 (index 17); the codes 0 then move on by an eighth of a shrinking step.
      {"mono, low nibble first", 1, {0x00, 0x00, 0, 0, 0x47, 0x8F, 0x00, 0x00}, {0, 11, 29, -5, -10, -6, -2, 1, 4}},
      // Four bytes of the left channel's codes, then four of the right's.
      {"stereo, eight codes a channel in turn",
       2,
       {100, 0, 0, 0, 0x9C, 0xFF, 0, 0, 0x07, 0, 0, 0, 0x0F, 0, 0, 0},
       {100, -100, 111, -111, 113, -109, 114, -108, 115, -107, 116, -106, 117, -105, 118, -104, 119, -103}},
      // At the largest step (32767) a code moves up to 61436: the sample stops at full scale.
      {"clamped at full scale",
       1,
       {0xF8, 0x7F, 88, 0, 0xF7, 0x0F, 0x00, 0x00},
       {32760, 32767, -28669, -32768, -28673, -24949, -21564, -18487, -15689}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    const int frames = static_cast<int>(c.samples.size()) / c.channels;
    const auto bytes = Riff({Chunk("fmt ", AdpcmFormat(c.channels, 22050, static_cast<int>(c.block.size()), frames)),
                             Chunk("fact", {static_cast<std::uint8_t>(frames), 0, 0, 0}), Chunk("data", c.block)});
    hl::synth::Pcm pcm;
    std::string error;
    REQUIRE_MESSAGE(hl::synth::DecodeWav(bytes, pcm, error), error);
    CHECK(pcm.channels == c.channels);
    CHECK(pcm.samples == c.samples);
  }
}

TEST_CASE("the frame count decides where the sound ends; without one every frame the blocks hold is read") {
  const std::vector<std::uint8_t> block = {0x00, 0x00, 0, 0, 0x47, 0x8F, 0x00, 0x00};
  const auto format = Chunk("fmt ", AdpcmFormat(1, 22050, 8, 9));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> samples;
  };
  const std::vector<Case> cases = {
      {"no frame count", Riff({format, Chunk("data", block)}), {0, 11, 29, -5, -10, -6, -2, 1, 4}},
      {"a count short of the block", Riff({format, Chunk("fact", {3, 0, 0, 0}), Chunk("data", block)}), {0, 11, 29}},
      {"a short last block", Riff({format, Chunk("data", {block[0], block[1], block[2], block[3], block[4]})}),
       {0, 11, 29}},
      {"a block of its header alone", Riff({format, Chunk("data", {7, 0, 0, 0})}), {7}},
      {"no sound", Riff({format, Chunk("fact", {0, 0, 0, 0}), Chunk("data", {})}), {}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    hl::synth::Pcm pcm;
    std::string error;
    REQUIRE_MESSAGE(hl::synth::DecodeWav(c.bytes, pcm, error), error);
    CHECK(pcm.samples == c.samples);
  }
}

TEST_CASE("a damaged IMA ADPCM file is refused with a reason") {
  const std::vector<std::uint8_t> good =
      hl::synth::EncodeWavAdpcm(Sound(1, 3000, [](int i, int) { return Sine(i, 440.0, 16000.0); }));
  const std::size_t blockBytes = static_cast<std::size_t>(hl::synth::kAdpcmMonoBlockBytes);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  const auto damaged = [&](const char* what, const char* reason, auto change) {
    std::vector<std::uint8_t> bytes = good;
    change(bytes);
    cases.push_back({what, bytes, reason});
  };
  damaged("block size 0", "block size", [](auto& b) { PutU16At(b, kBlockBytesAt, 0); });
  damaged("a block no larger than its header", "block size", [](auto& b) { PutU16At(b, kBlockBytesAt, 4); });
  damaged("frames a block that the block size cannot hold", "samples a block",
          [](auto& b) { PutU16At(b, kBlockFramesAt, 2041); });
  damaged("3 bits a sample", "4 bits", [](auto& b) { PutU16At(b, kBitsAt, 3); });
  damaged("more frames than the blocks hold", "more than the sound data holds",
          [](auto& b) { PutU32At(b, kFramesAt, 3001 + 1017); });
  damaged("a frame count of four thousand million", "more than the sound data holds",
          [](auto& b) { PutU32At(b, kFramesAt, 0xFFFFFFFFu); });
  damaged("a data size past the end of the file", "past the end",
          [](auto& b) { PutU32At(b, kDataSizeAt, 0x7FFFFFFFu); });
  damaged("a step index past the table in the first block", "step index", [](auto& b) { b[kDataAt + 2] = 89; });
  damaged("a step index past the table in a later block", "step index",
          [&](auto& b) { b[kDataAt + 2 * blockBytes + 2] = 200; });
  // Cut within the last block, the file's sizes still claiming all of it.
  cases.push_back({"cut inside a block", std::vector<std::uint8_t>(good.begin(), good.end() - 100), "past the end"});
  // Cut after one whole block, the data's size saying so: the frame count asks for more.
  damaged("blocks missing", "more than the sound data holds", [&](auto& b) {
    b.resize(kDataAt + blockBytes);
    PutU32At(b, kDataSizeAt, static_cast<std::uint32_t>(blockBytes));
  });
  // Cut 2 bytes into the second block's 4-byte header.
  damaged("cut inside a block's header", "inside its header", [&](auto& b) {
    b.resize(kDataAt + blockBytes + 2);
    PutU32At(b, kDataSizeAt, static_cast<std::uint32_t>(blockBytes + 2));
  });
  cases.push_back({"three channels", Riff({Chunk("fmt ", AdpcmFormat(3, 22050, 12 + 12, 9)), Chunk("data", {})}),
                   "mono and stereo"});
  cases.push_back({"stereo blocks that split a group of codes",
                   Riff({Chunk("fmt ", AdpcmFormat(2, 22050, 8 + 4, 5)), Chunk("data", {})}), "block size"});
  for (const Case& c : cases) {
    CAPTURE(c.what);
    hl::synth::Pcm pcm;
    std::string error;
    CHECK_FALSE(hl::synth::DecodeWav(c.bytes, pcm, error));
    CHECK_MESSAGE(error.find(c.reason) != std::string::npos, error);
  }
}
