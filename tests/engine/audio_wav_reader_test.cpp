/*
 * Feeds WAV bytes built in memory to DecodeWav and checks the result. Good input must give the
 * rate, the channels and the exact samples, also when extra chunks or an extensible format header
 * are present. Bad input must return false and leave a reason in the error text.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/synth/wav.h"
#include "tests/engine/audio_test_support.h"

using namespace audio_test;

namespace {

bool Read(const std::vector<std::uint8_t>& bytes, hl::synth::Pcm& out, std::string& error) {
  return hl::synth::DecodeWav(bytes, out, error);
}

}  // namespace

TEST_CASE("a mono and a stereo file give their rate, channels and samples") {
  struct Case {
    int channels;
    std::vector<std::int16_t> samples;
  };
  // The mono samples include both ends of the 16-bit range, which shows up mistakes in sign or
  // byte order. The stereo ones stay interleaved, two frames of left and right.
  for (const Case& c : {Case{1, {0, 1, -1, 32767, -32768}}, Case{2, {10, -10, 20, -20}}}) {
    hl::synth::Pcm wav;
    std::string error;
    REQUIRE(Read(Wav(22050, c.channels, c.samples), wav, error));
    CHECK(wav.sampleRate == 22050);
    CHECK(wav.channels == c.channels);
    CHECK(wav.samples == c.samples);
  }
}

TEST_CASE("unknown chunks are stepped over, an odd-sized one with its pad byte") {
  // Three bytes, so Chunk adds a pad byte. A reader that stepped over only three would take the
  // next tag one byte too early.
  const std::vector<std::uint8_t> info = {'a', 'b', 'c'};
  const auto bytes = Riff({Chunk("LIST", info), Chunk("fmt ", FormatBody(1, 8000)), Chunk("fact", {1, 2, 3, 4}),
                           Chunk("data", SampleBody({5, 6, 7}))});
  hl::synth::Pcm wav;
  std::string error;
  REQUIRE(Read(bytes, wav, error));
  CHECK(wav.samples == std::vector<std::int16_t>{5, 6, 7});
}

TEST_CASE("the extensible format with a PCM sub-format reads as PCM") {
  // The tag 0xFFFE says that the real format stands in the sub-format field, so the reader must
  // look past the first 16 bytes.
  std::vector<std::uint8_t> body = FormatBody(2, 44100, 16, 0xFFFE);
  PutU16(body, 22);      // extension size
  PutU16(body, 16);      // valid bits
  PutU32(body, 3);       // speaker mask
  PutU16(body, 1);       // sub-format: PCM
  // The fields so far take 26 bytes; the extensible format body is 40 long.
  body.resize(40, 0);    // rest of the sub-format id
  hl::synth::Pcm wav;
  std::string error;
  REQUIRE(Read(Riff({Chunk("fmt ", body), Chunk("data", SampleBody({1, 2}))}), wav, error));
  CHECK(wav.channels == 2);
  CHECK(wav.sampleRate == 44100);
}

TEST_CASE("a trailing half frame of a stereo file is dropped") {
  hl::synth::Pcm wav;
  std::string error;
  // Three samples are 6 bytes, one and a half stereo frames of 4 bytes. Only whole frames are
  // kept, so the sample count stays a multiple of the channels.
  REQUIRE(Read(Wav(8000, 2, {1, 2, 3}), wav, error));
  CHECK(wav.samples == std::vector<std::int16_t>{1, 2});
}

TEST_CASE("damaged, truncated and unsupported files are refused with a reason") {
  const auto good = Wav(8000, 1, {1, 2, 3, 4});
  auto truncated = good;
  // The whole file is 52 bytes. Cut to 49, its data chunk still declares 8 bytes but only 5 are
  // left.
  truncated.resize(good.size() - 3);
  auto headerOnly = good;
  // 20 bytes are the 12 of the RIFF header and the 8 of the first chunk's header, so the file ends
  // just where the format body should begin.
  headerOnly.resize(20);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Most entries change one thing in an otherwise readable file. The lying block size says 2 where
  // two 16-bit channels need 4, and one data chunk declares 0x7fffffff bytes but holds 2, so sizes
  // have to be checked against what is there.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"not RIFF", std::vector<std::uint8_t>(64, 'x')},
      {"truncated sound data", truncated},
      {"truncated in the format", headerOnly},
      {"data longer than the file", Riff({Chunk("fmt ", FormatBody(1, 8000)), Chunk("data", {1, 0}, 0x7fffffff)})},
      {"format chunk longer than the file", Riff({Chunk("fmt ", FormatBody(1, 8000), 4000)})},
      {"format chunk too short", Riff({Chunk("fmt ", {1, 0, 1, 0}), Chunk("data", {1, 0})})},
      {"8-bit", Riff({Chunk("fmt ", FormatBody(1, 8000, 8)), Chunk("data", {1, 2})})},
      {"float", Riff({Chunk("fmt ", FormatBody(1, 8000, 16, 3)), Chunk("data", {1, 2})})},
      {"no channels", Riff({Chunk("fmt ", FormatBody(0, 8000)), Chunk("data", {1, 2})})},
      {"six channels", Riff({Chunk("fmt ", FormatBody(6, 8000)), Chunk("data", {1, 2})})},
      {"rate zero", Riff({Chunk("fmt ", FormatBody(1, 0)), Chunk("data", {1, 2})})},
      {"lying block size", Riff({Chunk("fmt ", FormatBody(2, 8000, 16, 1, 2)), Chunk("data", {1, 2, 3, 4})})},
      {"data before format", Riff({Chunk("data", {1, 2}), Chunk("fmt ", FormatBody(1, 8000))})},
      {"no data", Riff({Chunk("fmt ", FormatBody(1, 8000))})},
      {"no format", Riff({Chunk("LIST", {1, 2})})},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    hl::synth::Pcm wav;
    std::string error;
    CHECK_FALSE(Read(c.bytes, wav, error));
    CHECK_FALSE(error.empty());
  }
}
