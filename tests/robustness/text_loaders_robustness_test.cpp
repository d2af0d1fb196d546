/*
 * Feeds mutated input scripts, scores and sound files to the engine's loaders and checks that each
 * one is either refused with a usable message or accepted within known bounds. Each test builds a
 * Mutator from valid seeds plus a Family, and passes RunFamily a callback that receives one Case,
 * with its bytes and the path of its file. The callback returns an empty string when the case
 * passes and a description of the problem when it does not. Accepted input is put to use as well:
 * scripts are played against a scene, and scores of up to four seconds are rendered.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/synth/instrument.h"
#include "engine/synth/pcm.h"
#include "engine/synth/score.h"
#include "engine/synth/score_parser.h"
#include "engine/synth/wav.h"
#include "tests/robustness/robustness_run.h"

namespace {

using namespace robustness;
namespace fs = std::filesystem;

// Counting starts at one, so an empty text has one line, and "a\n" has two because the empty rest
// after the last newline counts. CheckLineMessage takes this as its upper bound, which lets a
// message about the end of the text name that last line.
std::size_t LineCount(const std::string& text) {
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

// A refusal must say which line, and that line must exist; "" when it does.
std::string CheckLineMessage(const std::string& error, const std::string& text, bool wholeFileAllowed) {
  if (error.empty()) return "refused without a message";
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  if (error.rfind("line ", 0) != 0) {
    return wholeFileAllowed ? std::string() : "the message names no line: " + error;
  }
  const long line = std::strtol(error.c_str() + 5, nullptr, 10);
  if (line < 1 || static_cast<std::size_t>(line) > LineCount(text)) {
    return "the message names line " + std::to_string(line) + " of a text with " + std::to_string(LineCount(text)) +
           " lines: " + error;
  }
  return {};
}

// The first seed holds comments, a blank line, a tab indent and fractions; the second has CRLF
// line ends, an exponent and a tap on a path with "Gone" in it, which the tap target in the test
// below cannot resolve.
const char* const kInputSeeds[] = {
    "# a tap on the start button, then a long drag to steer\n"
    "2 down 320 400\n"
    "3 up 320 400\n"
    "drag 10 320 300 480 620 30\n"
    "45 tap Canvas/HUD/ButtonBag\n"
    "\n"
    "50 down 10.5 20.25   # hold\n"
    "\t51 move 15 -20\n"
    "60 up 15 20\n",
    "1 down 0 0\r\n1 up 0 0\r\ndrag 1 1e3 2.5 -3 4 1\r\n9 tap Canvas/Gone Button\r\n200 move 639 1135\r\n",
};

}  // namespace

TEST_CASE("robustness: input-script files, damaged, are refused naming the line, or play without fault") {
  Mutator mutator(std::vector<std::string>(std::begin(kInputSeeds), std::end(kInputSeeds)), Nesting::None);
  Family family{"input-script", ".txt", 1500, {}};
  RunFamily(family, mutator, [](const Case& c) -> std::string {
    const hl::InputScriptResult parsed = hl::ParseInputScript(c.bytes);
    if (!parsed.ok()) {
      // The result must be empty on refusal, so that a parse stopped halfway leaves no partial
      // script to play.
      if (!parsed.script.lines.empty()) return "a refused script still holds lines";
      // The false means that a message about the whole file is not accepted here: a refusal has to
      // name a line.
      if (std::string problem = CheckLineMessage(parsed.error, c.bytes, false); !problem.empty()) return problem;
      // The file loader, as the runner uses it, names the file as well.
      const hl::InputScriptResult loaded = hl::LoadInputScript(c.file.string());
      if (loaded.ok() || loaded.error.find(c.file.string()) == std::string::npos) {
        return "the file loader's refusal does not name the file: " + loaded.error;
      }
      return {};
    }
    std::uint64_t previous = 0;
    for (const hl::InputScriptLine& line : parsed.script.lines) {
      // previous holds the last frame of the line before. A line may share that frame but not
      // start earlier: with previous at 1, another line on frame 1 passes and previous at 2 would
      // refuse it. Frame 0 is not a valid frame.
      if (line.frame == 0 || line.frame < previous) return "accepted lines out of frame order";
      if (line.drag && line.steps == 0) return "accepted a drag without moves";
      // isfinite rejects infinities as well as NaN, so an overflowing number in the text cannot
      // become a position.
      if (!std::isfinite(line.from.x) || !std::isfinite(line.from.y) || !std::isfinite(line.to.x) ||
          !std::isfinite(line.to.y)) {
        return "accepted a position that is not a number";
      }
      previous = line.lastFrame();
    }
    hl::Scene scene;
    hl::InputScriptPlayer player(parsed.script);
    // Elements whose path mentions "Gone" are not on the screen.
    player.SetTapTarget([](hl::Scene&, const std::string& path) -> std::optional<hl::Vec2> {
      if (path.find("Gone") != std::string::npos) return std::nullopt;
      return hl::Vec2{320.f, 568.f};
    });
    // The cap keeps a mutated, very large frame number from running the loop for ages. The seeds'
    // own lines end by frame 200, so they fit below it.
    for (int frame = 0; frame < 240 && !player.finished(); ++frame) {
      player.FeedNextFrame(scene);
      scene.Step();
    }
    // A script can parse and still fail while playing, for example on a tap whose element is not
    // on the screen. That passes as long as the message names a line of the script.
    if (!player.error().empty()) return CheckLineMessage(player.error(), c.bytes, false);
    return {};
  });
}

namespace {

// Every kind of line and token, kept short so that rendering it stays cheap.
const char* const kSmallScore =
    "tempo 160\n"
    "beats 4\n"
    "bars 2\n"
    "reverb 0.2 0.5 0.4\n"
    "level 0.7\n"
    "voice lead wave=pulse duty=0.3 attack=0.01 decay=0.1 sustain=0.6 release=0.05 cutoff=3000 filterenv=1\n"
    "voice keys wave=fm fm=2,3 fmdecay=0.2 vibrato=5,0.1 vibratodelay=0.1 gain=0.3 send=0.4 echo=0.5,0.3,0.2 "
    "octave=-1\n"
    "voice string wave=pluck bright=0.6 ring=0.3\n"
    "voice drums wave=snare decay=0.1\n"
    "phrase hook: e5/8 d c d ~ e/16 r/16\n"
    "lead: @hook | ( g4/8 a )2 [c4 e g]/4 |\n"
    "keys: v0.6 t-2 o3 c/2 b2/4. r/8 |\n"
    "string: =d3 x x o X . x x x |\n"
    "drums: =c4 (x . x .)4 |\n";

// The game's music, sorted by name so that a seed means the same case on every file system.
std::vector<std::string> ScoreSeeds() {
  std::vector<fs::path> files;
  // This iterator throws if the folder is missing, so the test cannot quietly run on the small
  // score alone.
  for (const auto& entry : fs::directory_iterator(fs::path(HL_SOURCE_DIR) / "tools/audio/scores")) {
    if (entry.path().extension() == ".score") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> seeds{kSmallScore};
  for (const fs::path& file : files) seeds.push_back(ReadFile(file));
  return seeds;
}

// Returns the first limit that an accepted score breaks, or "". The ranges are written as a
// negated "inside" test on purpose of NaN: comparisons with NaN are false, so the negation reports
// it, while "tempo < 20 || tempo > 400" would let it through.
std::string CheckParsedScore(const hl::synth::ParsedScore& score) {
  if (!(score.tempo >= 20.0 && score.tempo <= 400.0)) return "accepted a tempo out of range";
  if (score.notes.empty() || score.notes.size() > 200000) {
    return "accepted " + std::to_string(score.notes.size()) + " notes";
  }
  if (!(score.LoopSeconds() > 0.0 && score.LoopSeconds() <= 300.0)) return "accepted a loop that is empty or too long";
  double sounding = 0.0;
  for (const hl::synth::ScoreNote& note : score.notes) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. Passing
    // this check is also what makes the index into voices below valid.
    if (note.voice < 0 || static_cast<std::size_t>(note.voice) >= score.voices.size()) return "a note of no voice";
    if (!(note.pitch >= 12.0f && note.pitch <= 120.0f)) return "accepted a note outside the playable range";
    if (!(note.lengthBeats > 0.0) || !std::isfinite(note.startBeat) || note.startBeat < 0.0) {
      return "accepted a note with a bad start or length";
    }
    const auto& instrument = score.voices[static_cast<std::size_t>(note.voice)].instrument;
    // Overlapping notes add up in full, so this bounds the work of rendering and not the loop's
    // length: 40 notes of 300 seconds each make 12000 and are refused, even inside a loop of 300
    // seconds.
    sounding += hl::synth::SoundingSeconds(instrument, static_cast<float>(note.lengthBeats * score.SecondsPerBeat()));
  }
  if (sounding > 10000.0) return "accepted notes that sound for more than 10000 seconds";
  return {};
}

}  // namespace

TEST_CASE("robustness: score files, damaged, are refused naming the line, or load and render") {
  Mutator mutator(ScoreSeeds(), Nesting::Score);
  Family family{"score", ".score", 1000, {}};
  RunFamily(family, mutator, [](const Case& c) -> std::string {
    hl::synth::ParsedScore score;
    std::string error;
    const bool parsed = hl::synth::ParseScore(c.bytes, score, error);
    // The clip loader reads music files through the same parser.
    std::string clipError;
    const std::shared_ptr<hl::AudioClip> clip = hl::AudioClip::Load(c.file, clipError);
    if (!parsed) {
      if (clip) return "the clip loader took a score the parser refuses";
      // The clip loader may add words of its own, but the parser's message must appear in it
      // whole.
      if (clipError.find(error) == std::string::npos) return "the clip loader does not say what is wrong: " + clipError;
      // Messages about the whole score (its length, its notes) come without a line.
      return CheckLineMessage(error, c.bytes, true);
    }
    if (std::string problem = CheckParsedScore(score); !problem.empty()) return problem;
    if (!clip) return "the clip loader refused a score the parser takes: " + clipError;
    if (std::fabs(clip->length() - score.LoopSeconds()) > 0.001) return "the clip's length is not the score's";
    // Rendering costs about the sound's length; short mutants are rendered in full.
    if (score.LoopSeconds() <= 4.0) {
      hl::synth::Pcm pcm;
      if (!hl::synth::RenderScore(c.bytes, pcm, error)) return "a parsed score does not render: " + error;
      if (pcm.samples.empty()) return "a parsed score renders to nothing";
    }
    return {};
  });
}

namespace {

// Short clips in every form the clip loader reads: 16-bit PCM and IMA ADPCM, mono and stereo.
std::vector<std::string> SoundSeeds() {
  std::vector<std::string> seeds;
  for (const int channels : {1, 2}) {
    hl::synth::Pcm pcm;
    pcm.channels = channels;
    for (int i = 0; i < 1500 * channels; ++i) {
      // The values run from -10000 to 9999 and so fit 16 bits. They climb by 977 and drop back
      // after about 20 samples: i = 20 gives 9540, i = 21 gives -9483.
      pcm.samples.push_back(static_cast<std::int16_t>((i * 977) % 20000 - 10000));
    }
    // Two channel counts times two encodings make four seeds.
    for (const auto& bytes : {hl::synth::EncodeWav(pcm), hl::synth::EncodeWavAdpcm(pcm)}) {
      seeds.emplace_back(bytes.begin(), bytes.end());
    }
  }
  return seeds;
}

}  // namespace

TEST_CASE("robustness: sound files, damaged, are refused with a reason or load whole") {
  Mutator mutator(SoundSeeds(), Nesting::None, {.nesting = false});
  Family family{"sound", ".wav", 2000, {}};
  RunFamily(family, mutator, [](const Case& c) -> std::string {
    std::string error;
    const std::shared_ptr<hl::AudioClip> clip = hl::AudioClip::Load(c.file, error);
    if (!clip) return error.empty() ? "refused without a reason" : std::string();
    if (clip->channels() < 1 || clip->channels() > 2) {
      return "a clip of " + std::to_string(clip->channels()) + " channels";
    }
    if (clip->sampleRate() <= 0) return "a clip without a sample rate";
    const std::size_t samples = clip->samples().size();
    // The channel count is known to be 1 or 2 here, so the remainder is defined. Stereo samples
    // come in pairs: 2999 of them would end in half a frame.
    if (samples % static_cast<std::size_t>(clip->channels()) != 0) return "a clip cut inside a frame";
    // The checks above make the division by the channel count exact and keep the sample rate from
    // being zero.
    const double seconds = static_cast<double>(samples / static_cast<std::size_t>(clip->channels())) / clip->sampleRate();
    if (std::fabs(clip->length() - seconds) > 1e-6) return "the clip's length is not its samples' length";
    return {};
  });
}
