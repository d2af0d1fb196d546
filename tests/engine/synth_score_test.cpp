/*
 * Renders short text scores and measures the samples that come out: their count, loudness, pitch
 * and the level of single tones within time windows. Most cases pair a score with numbers worked
 * out from its tempo and note lengths, using a plain sine voice where pitch has to be read back.
 * The rest feed in malformed, oversized or randomly damaged text and check that rendering,
 * duration and error message agree on the refusal.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/synth/random.h"
#include "engine/synth/score.h"
#include "engine/synth/score_parser.h"
#include "tests/engine/synth_test_support.h"

using namespace synth_test;

namespace {

// A pure tone with a quick, clean envelope, so pitch and timing can be read back.
const std::string kSine = "voice s wave=sine attack=0.005 decay=0 sustain=1 release=0.01\n";

}  // namespace

TEST_CASE("a score lasts its bars at its tempo") {
  struct Case {
    const char* score;
    double seconds;
  };
  // Seconds are beats times 60 over the tempo. At tempo 120, two bars of four beats take 8 * 0.5 =
  // 4 seconds. In the second score four quarters spill into a second bar of three beats, so 6
  // beats are counted. At tempo 90 the two full bars take 8 * 60 / 90 = 16/3 seconds.
  const Case cases[] = {
      {"tempo 120\nbars 2\nvoice s wave=sine\ns: c4/4\n", 4.0},
      {"tempo 60\nbeats 3\nvoice s wave=sine\ns: c4/4 d e | f\n", 6.0},     // rounded up to whole bars
      {"tempo 90\nvoice s wave=sine\ns: c4/1 | d/2. e/8 f/8 |\n", 16.0 / 3.0},
      {"tempo 120\nvoice s wave=sine\ns: (c4/8 d)8 |\n", 4.0},               // a repeat unrolls
      {"tempo 120\nvoice s wave=sine\ns: c4/1 ~ ~ ~ |\n", 8.0},             // ties hold on
  };
  for (const Case& c : cases) {
    CAPTURE(c.score);
    CHECK(hl::synth::ScoreDuration(c.score) == doctest::Approx(c.seconds).epsilon(1e-4));
    const hl::synth::Pcm pcm = Render(c.score);
    CHECK(pcm.samples.size() == SampleAt(c.seconds));
    CHECK(pcm.sampleRate == hl::synth::kSampleRate);
    CHECK(pcm.channels == 1);
  }
}

TEST_CASE("notes sound at their pitch and their time") {
  // At 60 beats a minute a quarter note is one second: a rest, A4, then A5 an octave up.
  const hl::synth::Pcm pcm = Render("tempo 60\nbeats 3\n" + kSine + "s: r/4 a4/4 a5/4 |\n");
  REQUIRE(!pcm.samples.empty());
  // The windows stay a tenth of a second inside each beat, clear of the voice's 5 millisecond
  // attack and 10 millisecond release.
  CHECK(RmsBetween(pcm, 0.1, 0.9) < 0.01);
  CHECK(RmsBetween(pcm, 1.1, 1.9) > 0.3);
  // A semitone is about 6 percent, so a tolerance of 1 percent still catches a note that is one
  // step off.
  CHECK(PitchBetween(pcm, 1.1, 1.9) == doctest::Approx(440.0).epsilon(0.01));
  CHECK(PitchBetween(pcm, 2.1, 2.9) == doctest::Approx(880.0).epsilon(0.01));
}

TEST_CASE("octave, transpose, accidentals and phrases change the pitch as written") {
  struct Case {
    const char* part;
    double hz;
  };
  // A4 is 440 Hz and 12 semitones double or halve it, which gives 880 and 220. A letter without a
  // digit takes the octave set by 'o', and 'x' plays the pitch set by '='.
  const Case cases[] = {
      {"a3/1", 220.0},     {"o5 a/1", 880.0},      {"t12 a4/1", 880.0},  {"t-12 a4/1", 220.0},
      {"bb4/1", 466.16},   {"g#4/1", 415.30},      {"@up", 880.0},       {"=a5 /1 x", 880.0},
  };
  for (const Case& c : cases) {
    CAPTURE(c.part);
    const hl::synth::Pcm pcm = Render("tempo 60\n" + kSine + "phrase up: a5/1\ns: " + c.part + "\n");
    REQUIRE(!pcm.samples.empty());
    CHECK(PitchBetween(pcm, 0.5, 3.5) == doctest::Approx(c.hz).epsilon(0.01));
  }
}

TEST_CASE("a chord sounds all its notes at once") {
  // The single note is the control: it shows that ToneLevel stays near zero for tones that are not
  // being played.
  const hl::synth::Pcm single = Render("tempo 60\n" + kSine + "s: a4/1\n");
  const hl::synth::Pcm chord = Render("tempo 60\n" + kSine + "s: [a3 a4 e5]/1\n");
  REQUIRE(!chord.samples.empty());
  for (double hz : {220.0, 440.0, 659.26}) {
    CAPTURE(hz);
    CHECK(ToneLevel(chord, 0.5, 3.5, hz) > 0.05);
  }
  CHECK(ToneLevel(single, 0.5, 3.5, 440.0) > 0.2);
  CHECK(ToneLevel(single, 0.5, 3.5, 220.0) < 0.01);
  CHECK(ToneLevel(single, 0.5, 3.5, 659.26) < 0.01);
}

TEST_CASE("grid steps hit on their steps and rest on the dots") {
  // Sixteenth steps at 60 beats a minute are a quarter of a second each.
  const hl::synth::Pcm pcm = Render("tempo 60\nbars 1\nvoice k wave=hat decay=0.05\nk: /16 x...x.......x...\n");
  REQUIRE(!pcm.samples.empty());
  // The marks stand at steps 0, 4 and 12, a quarter of a second each, which gives 0, 1 and 3
  // seconds.
  const double hits[] = {0.0, 1.0, 3.0};
  const double silent[] = {0.5, 1.5, 2.0, 2.5, 3.5};
  for (double at : hits) CHECK(RmsBetween(pcm, at, at + 0.05) > 0.02);
  // A window of 0.2 seconds fits inside one step, and the hat's short decay has died away by then.
  for (double at : silent) CHECK(RmsBetween(pcm, at, at + 0.2) < 0.001);
}

TEST_CASE("sounds that ring past the end of the loop come round at its start") {
  // A note on the last beat whose release lasts a second: its tail must open the loop.
  const hl::synth::Pcm pcm =
      Render("tempo 120\nbars 1\nvoice s wave=sine attack=0.005 decay=0 sustain=1 release=1\ns: r/2. a4/4\n");
  REQUIRE(!pcm.samples.empty());
  CHECK(ToneLevel(pcm, 0.0, 0.2, 440.0) > 0.1);
  // This window lies after the wrapped tail has ended and before the note starts at 1.5.
  CHECK(RmsBetween(pcm, 1.1, 1.4) < 0.001);
}

TEST_CASE("a render peaks at the score's level and never clips") {
  // Six saw notes at a gain of 4 would add up far beyond full scale, yet the peak has to land at
  // half of 32767, about 16384.
  const hl::synth::Pcm pcm = Render("tempo 120\nlevel 0.5\nvoice s wave=saw gain=4\ns: [c4 e g c5 e g]/1\n");
  REQUIRE(!pcm.samples.empty());
  int peak = 0;
  for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  CHECK(peak == doctest::Approx(0.5 * 32767).epsilon(0.01));
}

TEST_CASE("the same score renders to the same samples every time") {
  // Noise, pluck, snare, echo and reverb are all in one score, so state carried over from the
  // first render would show in the second.
  const std::string score =
      "tempo 130\nreverb 0.4\nvoice n wave=noise cutoff=900 gain=0.3 echo=0.5,0.5,0.5\n"
      "voice p wave=pluck\nvoice d wave=snare\nn: c4/2 d\np: (c4/8 e g)2 r/4\nd: /8 x.xXo.x.\n";
  const hl::synth::Pcm first = Render(score);
  const hl::synth::Pcm second = Render(score);
  REQUIRE(!first.samples.empty());
  CHECK(first.samples == second.samples);
}

TEST_CASE("a malformed score is refused with the line and the reason") {
  struct Case {
    const char* score;
    const char* reason;
  };
  // Some refusals guard against small texts that unroll into huge work. At tempo 20 a whole note
  // takes 12 seconds, so 64 of them, twice, make 1536. The chord of 7 repeated 64 * 4 times makes
  // 1792 notes with a 10 second release each, though the score itself is short. Seven nested
  // repeats of 64 would be over four million million steps, so that refusal must come before they
  // are unrolled. A phrase that plays itself is stopped by the nesting limit.
  const Case cases[] = {
      {"", "plays no notes"},
      {"tempo 0\n", "line 1: 'tempo' takes one number"},
      {"tempo fast\n", "'tempo' takes one number"},
      {"voice s wave=sine\ns: c4/4\nbeats 3\n", "line 3: 'beats' must come before"},
      {"voice s wave=violin\n", "unknown wave 'violin'"},
      {"voice s gain=9\n", "'gain' takes a number from 0 to 4"},
      {"voice s wave=sine\nvoice s wave=saw\n", "declared twice"},
      {"voice s colour=red\n", "unknown voice setting 'colour'"},
      {"lead: c4\n", "no voice named 'lead'"},
      {"voice s\ns: c4/4 | d\n", "bar line in voice 's' falls at beat 1"},
      {"voice s\ns: c4/5*\n", "bad length"},
      {"voice s\ns: h4\n", "unknown token 'h4'"},
      {"voice s\ns: ( c4 d\n", "'(' is never closed"},
      {"voice s\ns: c4 )2\n", "')' without '('"},
      {"voice s\ns: [c4 e/8]\n", "a chord holds plain notes"},
      {"voice s\ns: ~\n", "'~' must follow a note"},
      {"voice s\ns: @nowhere\n", "no phrase named 'nowhere'"},
      {"voice s\nphrase loop: @loop\ns: @loop\n", "nest deeper than 8"},
      {"voice s\ns: t48 c9\n", "outside the playable range"},
      {"bars 1\nvoice s\ns: c4/1 d\n", "past the loop"},
      {"tempo 20\nvoice s\ns: (c4/1*64)2\n", "longer than 300 seconds"},
      {"voice s release=10\ns: ((([c4 d e f g a b]/64)64)4)\n", "more than 10000 seconds"},
      {"voice s\ns: ((((((((r/16)64)64)64)64)64)64)64)\n", "too many steps"},
      {"voice s\ns: (((" ".........................................................................................."
       "..........)64)64)64)\n",
       "too many steps"},
      {"frobnicate 3\n", "unknown line 'frobnicate'"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.score);
    hl::synth::Pcm pcm;
    pcm.samples = {1, 2, 3};
    std::string error;
    CHECK_FALSE(hl::synth::RenderScore(c.score, pcm, error));
    CHECK(error.find(c.reason) != std::string::npos);
    // A negative duration is how ScoreDuration reports a refused score, so it must reject the same
    // texts as RenderScore.
    CHECK(hl::synth::ScoreDuration(c.score) < 0.0);
  }
}

TEST_CASE("a score holds at most 32 voices") {
  std::string score;
  for (int voice = 1; voice <= 33; ++voice) {
    const std::string name = "v" + std::to_string(voice);
    score += "voice " + name + " wave=sine\n" + name + ": c4/4\n";
    std::string error;
    hl::synth::ParsedScore parsed;
    CAPTURE(voice);
    CHECK(hl::synth::ParseScore(score, parsed, error) == (voice <= 32));
    if (voice == 33) CHECK(error == "line 65: more than 32 voices");
  }
}

TEST_CASE("comments and blank lines are ignored, and # after a letter is a sharp") {
  const std::string score = "# a title\n\ntempo 60   # slow\n" + kSine + "s: f#4/1 # the leading note\n";
  CHECK(hl::synth::ScoreDuration(score) == doctest::Approx(4.0));
  // 369.99 Hz is F sharp; a plain F would be about 349 and fall outside the tolerance.
  CHECK(PitchBetween(Render(score), 0.5, 3.5) == doctest::Approx(369.99).epsilon(0.01));
}

TEST_CASE("damaged score text never crashes: it renders or is refused, and says which alike") {
  const std::string good =
      "tempo 120\nbars 2\nreverb 0.3\nvoice a wave=fm fm=2,3 echo=0.5,0.3,0.2\nvoice b wave=kick\n"
      "phrase p: [c4 e g]/8 x x r/8 (d e)2\na: @p | t2 @p |\nb: /16 X...x...X..xo.x.|\n";
  // A fixed seed gives the same damaged texts on every run, so a failing round can be repeated.
  hl::synth::Random random(99u);
  for (int round = 0; round < 300; ++round) {
    std::string text = good;
    if (round < 100) {
      // The first 100 rounds cut the text short, from empty up to one character less than the
      // whole.
      text = good.substr(0, random.NextBits() % good.size());
    } else {
      // The other 200 overwrite up to four characters with codes 0 to 127, which include control
      // characters and the zero byte.
      for (int n = 0; n < 4; ++n) text[random.NextBits() % text.size()] = static_cast<char>(random.NextBits() % 128);
    }
    CAPTURE(text);
    hl::synth::Pcm pcm;
    std::string error;
    const bool rendered = hl::synth::RenderScore(text, pcm, error);
    // Either outcome is accepted, but a render must come with a positive duration and no error
    // text, and a refusal with neither.
    CHECK(rendered == (hl::synth::ScoreDuration(text) > 0.0));
    CHECK(rendered == error.empty());
  }
}
