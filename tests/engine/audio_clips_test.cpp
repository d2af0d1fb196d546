/*
 * Writes sound files and music scores into a scratch assets folder, loads them with
 * `AudioClips::LoadFolder` and checks the clips and the log lines that come out. Expected samples
 * come from calling the synth functions directly on the same bytes or score text. A `LogCapture`
 * opened just before loading lets a case show that good files log nothing and that each bad one
 * logs a single line.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/log/debug.h"
#include "engine/synth/score.h"
#include "engine/synth/wav.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"

using namespace audio_test;
namespace fs = std::filesystem;

namespace {

// Two bars of four quarter notes at 120 beats a minute: 4 seconds.
constexpr const char* kScore =
    "tempo 120\n"
    "beats 4\n"
    "voice lead wave=sine\n"
    "lead: c4/4 d e f | g a b c5 |\n";

// Assignment overwrites an earlier entry of the same name, so the last clip in the list wins. The
// path order case relies on this.
std::map<std::string, std::shared_ptr<hl::AudioClip>> ByName(const std::vector<std::shared_ptr<hl::AudioClip>>& clips) {
  std::map<std::string, std::shared_ptr<hl::AudioClip>> table;
  for (const auto& clip : clips) table[clip->name()] = clip;
  return table;
}

// The assets root is shared by the whole program, so the destructor sets it back to "assets" for
// the tests that follow. Only one of these should be alive at a time.
struct Assets {
  Assets() {
    fs::create_directories(dir.File("Audio/SE/more"));
    hl::AudioClips::SetAssetsRoot(dir.File(""));
  }
  ~Assets() { hl::AudioClips::SetAssetsRoot("assets"); }
  std::string File(const std::string& name) const { return dir.File("Audio/SE/" + name); }
  TempDir dir;
};

}  // namespace

TEST_CASE("a folder's clips are named after their files, with their lengths") {
  Assets assets;
  WriteFile(assets.File("Click.wav"), WavOfFrames(300));
  WriteFile(assets.File("rclick-13693.wav"), WavOfFrames(120));
  // Sits in a subfolder and has an upper-case extension: the search goes down into folders,
  // matches the extension in either case and drops the folder from the clip's name.
  WriteFile(assets.File("more/SE_Pig.WAV"), WavOfFrames(500));
  // A file of another kind is passed over silently, as the empty log at the end shows.
  WriteText(assets.File("notes.txt"), "not a clip");
  hl::LogCapture log;
  const auto table = ByName(hl::AudioClips::LoadFolder("Audio/SE"));
  REQUIRE(table.size() == 3);
  // Length is frames over sample rate: 300 frames at 1000 a second make 0.3 seconds.
  CHECK(table.at("Click")->length() == doctest::Approx(0.3));
  CHECK(table.at("rclick-13693")->length() == doctest::Approx(0.12));
  CHECK(table.at("SE_Pig")->length() == doctest::Approx(0.5));
  CHECK(table.at("Click")->sampleRate() == 1000);
  CHECK(log.entries().empty());
}

TEST_CASE("an IMA ADPCM file loads as a clip of its decoded samples") {
  Assets assets;
  hl::synth::Pcm pcm;
  pcm.sampleRate = 1000;
  // A ramp from -2000 to 1960 that repeats every 100 samples; 1500 of them at 1000 a second last
  // 1.5 seconds.
  for (int i = 0; i < 1500; ++i) pcm.samples.push_back(static_cast<std::int16_t>((i % 100) * 40 - 2000));
  const std::vector<std::uint8_t> bytes = hl::synth::EncodeWavAdpcm(pcm);
  WriteFile(assets.File("SE_Pig.wav"), bytes);
  hl::synth::Pcm decoded;
  std::string error;
  // ADPCM loses detail, so the clip is compared with a decode of the same bytes and not with the
  // samples that were encoded.
  REQUIRE(hl::synth::DecodeWav(bytes, decoded, error));
  hl::LogCapture log;
  const auto clips = hl::AudioClips::LoadFolder("Audio/SE");
  REQUIRE(clips.size() == 1);
  CHECK(clips[0]->name() == "SE_Pig");
  CHECK(clips[0]->length() == doctest::Approx(1.5));
  CHECK(clips[0]->sampleRate() == 1000);
  CHECK(clips[0]->samples() == decoded.samples);
  CHECK(log.entries().empty());
}

TEST_CASE("clips come in path order, so a later clip of the same name replaces the earlier") {
  Assets assets;
  // Written in the opposite of path order, so the order of creation cannot give the expected
  // result by chance.
  WriteFile(assets.File("more/Click.wav"), WavOfFrames(200));
  WriteFile(assets.File("Click.wav"), WavOfFrames(100));
  const auto clips = hl::AudioClips::LoadFolder("Audio/SE");
  REQUIRE(clips.size() == 2);
  CHECK(clips[0]->length() == doctest::Approx(0.1));
  CHECK(clips[1]->length() == doctest::Approx(0.2));
  CHECK(ByName(clips).at("Click")->length() == doctest::Approx(0.2));
}

TEST_CASE("a damaged file is one log line and is skipped, the rest load") {
  Assets assets;
  WriteFile(assets.File("Good.wav"), WavOfFrames(100));
  auto truncated = WavOfFrames(100);
  truncated.resize(truncated.size() / 2);
  WriteFile(assets.File("Cut.wav"), truncated);
  WriteText(assets.File("Noise.wav"), "garbage");
  // Both lines of this score are malformed, yet it adds one log line, which names the first of
  // them.
  WriteText(assets.File("Broken.score"), "tempo fast\nlead: q9/0\n");
  hl::LogCapture log;
  const auto table = ByName(hl::AudioClips::LoadFolder("Audio/SE"));
  CHECK(table.size() == 1);
  CHECK(table.count("Good") == 1);
  CHECK(log.entries().size() == 3);
  for (const char* name : {"Cut.wav", "Noise.wav", "Broken.score"}) {
    CAPTURE(name);
    CHECK(log.Contains(name));
  }
  // A score's line says which of its lines is wrong.
  CHECK(log.Contains("Broken.score skipped: malformed music score: line 1: 'tempo' takes one number"));
}

TEST_CASE("a missing folder is one log line and no clips") {
  Assets assets;
  // `Assets` creates only the Audio/SE branch, so Audio/BGM does not exist under this root.
  hl::LogCapture log;
  CHECK(hl::AudioClips::LoadFolder("Audio/BGM").empty());
  CHECK(log.entries().size() == 1);
  CHECK(log.Contains("Audio/BGM"));
}

TEST_CASE("a score clip knows its length at once and renders the synthesiser's samples when asked") {
  Assets assets;
  WriteText(assets.File("BGM_Test.score"), kScore);
  const auto clips = hl::AudioClips::LoadFolder("Audio/SE");
  REQUIRE(clips.size() == 1);
  const hl::AudioClip& clip = *clips[0];
  CHECK(clip.name() == "BGM_Test");
  CHECK(clip.length() == doctest::Approx(hl::synth::ScoreDuration(kScore)));
  // Eight quarter notes at half a second each make 4 seconds. The tolerance leaves room for a
  // small difference from the exact note lengths.
  CHECK(clip.length() == doctest::Approx(4.0).epsilon(0.01));
  hl::synth::Pcm expected;
  std::string error;
  REQUIRE(hl::synth::RenderScore(kScore, expected, error));
  // Rendering the same text directly must give identical samples, with no tolerance.
  CHECK(clip.samples() == expected.samples);
  CHECK(clip.sampleRate() == expected.sampleRate);
  CHECK(clip.channels() == expected.channels);
}
