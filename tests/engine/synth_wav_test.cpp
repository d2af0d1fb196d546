/*
 * Round-trips generated 16-bit samples through the plain and the compressed WAVE encoders and back
 * through the decoder, all in memory. Good input must return the same sound and loop flag, while
 * damaged bytes must give false and a message naming the reason. The damaged cases are cut or
 * patched from one well-formed encoding, so they rely on its 44-byte header layout.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/synth/wav.h"

namespace {

hl::synth::Pcm Ramp(int channels, int rate, int count) {
  hl::synth::Pcm pcm;
  pcm.channels = channels;
  pcm.sampleRate = rate;
  // The sum is done in int and then narrowed: 160 samples climb from -32000 to 31123, while from
  // index 164 the value passes 32767 and wraps, making a sawtooth.
  for (int i = 0; i < count; ++i) pcm.samples.push_back(static_cast<std::int16_t>(i * 397 - 32000));
  return pcm;
}

}  // namespace

TEST_CASE("a WAVE file reads back as the samples it was written from") {
  for (int channels : {1, 2}) {
    CAPTURE(channels);
    const hl::synth::Pcm pcm = Ramp(channels, 22050, 160);
    const std::vector<std::uint8_t> bytes = hl::synth::EncodeWav(pcm);
    // The count covers both channels together, so mono and stereo alike give 44 + 320 = 364 bytes.
    CHECK(bytes.size() == 44 + 2 * pcm.samples.size());
    hl::synth::Pcm back;
    std::string error;
    REQUIRE(hl::synth::DecodeWav(bytes, back, error));
    CHECK(back.channels == channels);
    CHECK(back.sampleRate == 22050);
    CHECK(back.samples == pcm.samples);
  }
}

TEST_CASE("a loop says so in the file, plain or compressed, and reads back as one with the same sound") {
  for (const bool loops : {false, true}) {
    for (const bool compressed : {false, true}) {
      CAPTURE(loops);
      CAPTURE(compressed);
      hl::synth::Pcm pcm = Ramp(1, 22050, 3000);
      pcm.loops = loops;
      const std::vector<std::uint8_t> bytes = compressed ? hl::synth::EncodeWavAdpcm(pcm) : hl::synth::EncodeWav(pcm);
      hl::synth::Pcm plain = pcm;
      plain.loops = false;
      const std::vector<std::uint8_t> once = compressed ? hl::synth::EncodeWavAdpcm(plain) : hl::synth::EncodeWav(plain);
      // The RIFF size counts the sampler chunk; a sound that plays once is written as before.
      CHECK(bytes.size() == once.size() + (loops ? 68u : 0u));
      // The RIFF size is little-endian and leaves out the first 8 bytes, the tag and the size
      // itself.
      CHECK(bytes[4] + (bytes[5] << 8) + (bytes[6] << 16) + (bytes[7] << 24) == static_cast<int>(bytes.size()) - 8);
      hl::synth::Pcm back;
      hl::synth::Pcm backOnce;
      std::string error;
      REQUIRE(hl::synth::DecodeWav(bytes, back, error));
      REQUIRE(hl::synth::DecodeWav(once, backOnce, error));
      CHECK(back.loops == loops);
      // Compared with the decoded play-once copy, not with the input, because ADPCM loses detail.
      CHECK(back.samples == backOnce.samples);
    }
  }
}

TEST_CASE("a damaged or foreign WAVE file is refused with a reason") {
  const std::vector<std::uint8_t> good = hl::synth::EncodeWav(Ramp(1, 22050, 10));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE file"});
  // Of 20 data bytes 14 remain, but the chunk header still promises 20.
  cases.push_back({"cut inside the data", std::vector<std::uint8_t>(good.begin(), good.end() - 6), "past the end"});
  std::vector<std::uint8_t> floats = good;
  floats[20] = 3;  // IEEE float format tag
  cases.push_back({"float samples", floats, "not 16-bit PCM"});
  std::vector<std::uint8_t> eightBit = good;
  // Byte 34 is the low byte of the bits-per-sample field.
  eightBit[34] = 8;
  cases.push_back({"8-bit samples", eightBit, "not 16-bit PCM"});
  // The first 36 bytes end with the format chunk, just before the data chunk's header.
  std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);
  cases.push_back({"no data chunk", noData, "no sound data"});
  for (const Case& c : cases) {
    CAPTURE(c.what);
    hl::synth::Pcm pcm;
    std::string error;
    CHECK_FALSE(hl::synth::DecodeWav(c.bytes, pcm, error));
    CHECK(error.find(c.reason) != std::string::npos);
  }
}
