/*
 * Times the synth in both directions: score text into samples or a length, and samples into
 * encoded bytes and back. The inputs are generated in code before the timed loops, so building
 * them is not part of any result. The two score benchmarks share one text, and the two effect
 * benchmarks share one generated second of sound.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/synth/score.h"
#include "engine/synth/wav.h"

namespace {

// A minute of music as busy as the game's tracks: eight voices of every kind, with echo
// and reverb. The game renders each track like this the first time it plays it.
std::string MinuteOfMusic() {
  // Each part has to fill the 30 bars of the header: the kick's one-bar pattern plays 4 x 7 + 2 =
  // 30 times, which at 120 beats a minute and four beats a bar is 60 seconds.
  return "tempo 120\nbars 30\nreverb 0.35 0.75 0.4\n"
         "voice lead wave=pulse duty=0.3 attack=0.01 decay=0.2 sustain=0.6 release=0.2 cutoff=3000 "
         "vibrato=5,0.15 gain=0.3 send=0.3 echo=0.75,0.3,0.25\n"
         "voice pad wave=saw detune=10 attack=0.4 release=0.8 cutoff=1400 gain=0.1 send=0.6\n"
         "voice bass wave=saw cutoff=500 filterenv=1.5 filterdecay=0.12 decay=0.15 sustain=0.5 gain=0.25\n"
         "voice harp wave=pluck ring=1.2 gain=0.5\n"
         "voice bell wave=fm fm=3.5,2 fmdecay=0.3 decay=0.8 sustain=0 gain=0.2\n"
         "voice kick wave=kick gain=0.4\nvoice snare wave=snare gain=0.3\nvoice hat wave=hat gain=0.2\n"
         "phrase tune: c5/8 d e g a/4 g | e/8 d c d e/2 | f/8 e d c a4/4 c5 | d/2. r/4 |\n"
         "lead: (@tune)7 c5/1 r/1\n"
         "pad: ([c3 e g]/1 [a2 c3 e] [f2 a c3] [g2 b d3])7 [c3 e g]/1 ~\n"
         "bass: ((c2/8 c3)4 (a1/8 a2)4 (f1/8 f2)4 (g1/8 g2)4)7 (c2/8 c3)8\n"
         "harp: ((c4/8 e g c5 g4 e c e)4)7 (c4/8 e g c5 g4 e c e)2\n"
         "bell: (r/1 c6/4 e g c7)15\n"
         "kick: /16 ((x...x...x...x...)4)7 (x...x...x...x...)2\n"
         "snare: /16 ((....x.......x...)4)7 (....x.......x...)2\n"
         "hat: /16 ((x.x.x.x.x.x.x.x.)4)7 (x.x.x.x.x.x.x.x.)2\n";
}

void RenderMinuteOfMusic(benchmark::State& state) {
  const std::string score = MinuteOfMusic();
  for (auto _ : state) {
    // A fresh buffer each pass keeps earlier samples out and counts its growth in the time.
    hl::synth::Pcm pcm;
    std::string error;
    benchmark::DoNotOptimize(hl::synth::RenderScore(score, pcm, error));
    benchmark::DoNotOptimize(pcm.samples.data());
  }
}
BENCHMARK(RenderMinuteOfMusic)->Unit(benchmark::kMillisecond);

void ReadScoreLength(benchmark::State& state) {
  const std::string score = MinuteOfMusic();
  for (auto _ : state) benchmark::DoNotOptimize(hl::synth::ScoreDuration(score));
}
BENCHMARK(ReadScoreLength)->Unit(benchmark::kMicrosecond);

// A second of a sound effect as the game ships them: a falling tone over a noisy body.
hl::synth::Pcm SecondOfEffect() {
  hl::synth::Pcm pcm;
  std::uint32_t noise = 1;
  double phase = 0.0;
  for (int i = 0; i < hl::synth::kSampleRate; ++i) {
    const double t = static_cast<double>(i) / hl::synth::kSampleRate;
    // Adding up the phase keeps the pitch right while it falls from 880 to 280 Hz; sin(2 pi f t)
    // with a changing f would fall twice as fast.
    phase += 2.0 * 3.141592653589793 * (880.0 - 600.0 * t) / hl::synth::kSampleRate;
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits become a value from -0.15 to just under 0.15, so the product below stays
    // within 20000 x 1.15 = 23000, inside the 16-bit range.
    const double body = ((noise >> 8) / 16777216.0 - 0.5) * 0.3;
    pcm.samples.push_back(static_cast<std::int16_t>(20000.0 * (1.0 - t) * (std::sin(phase) + body)));
  }
  return pcm;
}

void EncodeSecondOfEffect(benchmark::State& state) {
  const hl::synth::Pcm pcm = SecondOfEffect();
  for (auto _ : state) benchmark::DoNotOptimize(hl::synth::EncodeWavAdpcm(pcm).data());
}
BENCHMARK(EncodeSecondOfEffect)->Unit(benchmark::kMillisecond);

void DecodeSecondOfEffect(benchmark::State& state) {
  // Encoded before the loop, so the time is for decoding alone.
  const std::vector<std::uint8_t> bytes = hl::synth::EncodeWavAdpcm(SecondOfEffect());
  for (auto _ : state) {
    hl::synth::Pcm pcm;
    std::string error;
    benchmark::DoNotOptimize(hl::synth::DecodeWav(bytes, pcm, error));
    benchmark::DoNotOptimize(pcm.samples.data());
  }
}
BENCHMARK(DecodeSecondOfEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
