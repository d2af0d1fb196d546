/*
 * Renders a parsed score into one loop of music. RenderScore has RenderVoice build each voice on
 * its own, with tails folded back and echo added, then sums the voices into a dry mix and a reverb
 * send. One shared reverb processes the send, and the result is scaled, moved to a quiet starting
 * point and converted to PCM. ScoreDuration parses the same text but renders nothing.
 */
#include "engine/synth/score.h"

#include <algorithm>
#include <cmath>

#include "engine/synth/reverb.h"
#include "engine/synth/score_parser.h"
#include "engine/synth/signal.h"

namespace hl::synth {

namespace {

constexpr float kZeroCrossingSearch = 0.02f;  // seconds the loop start may move to find silence

// Pitch 69 is the A at 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
float FrequencyOf(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Depends only on the voice and the note's index, so a score renders with the same noise each time
// while its notes differ from one another. The final | 1 rules out a zero seed.
std::uint32_t NoteSeed(std::size_t voice, std::size_t note) {
  return static_cast<std::uint32_t>(0x2545F491u ^ (voice * 7919u) ^ (note * 104729u)) | 1u;
}

// One voice's notes, folded into the loop and run through its echo.
Signal RenderVoice(const ParsedScore& score, int voice, std::size_t loopSamples) {
  const Instrument& instrument = score.voices[voice].instrument;
  const double secondsPerBeat = score.SecondsPerBeat();
  // The buffer covers at least the loop and grows to hold the longest tail, so no note is cut
  // before folding.
  std::size_t end = loopSamples;
  for (const ScoreNote& note : score.notes) {
    if (note.voice != voice) continue;
    const double start = note.startBeat * secondsPerBeat;
    const double sounding = SoundingSeconds(instrument, static_cast<float>(note.lengthBeats * secondsPerBeat));
    end = std::max(end, static_cast<std::size_t>((start + sounding) * kSampleRate) + 1);
  }
  Signal buffer(end, 0.0f);
  for (std::size_t i = 0; i < score.notes.size(); ++i) {
    const ScoreNote& note = score.notes[i];
    if (note.voice != voice) continue;
    // Each start is rounded from its absolute beat, so rounding errors do not add up along the
    // track.
    const std::size_t start = static_cast<std::size_t>(std::llround(note.startBeat * secondsPerBeat * kSampleRate));
    if (start >= buffer.size()) continue;
    AddNote(instrument, FrequencyOf(note.pitch), static_cast<float>(note.lengthBeats * secondsPerBeat),
            note.velocity, NoteSeed(static_cast<std::size_t>(voice), i), buffer.data() + start,
            static_cast<int>(buffer.size() - start));
  }
  FoldIntoLoop(buffer, loopSamples);
  if (instrument.echoBeats > 0.0f && instrument.echoLevel > 0.0f) {
    // The delay follows the tempo: 0.75 beats at 120 per minute is 0.375 s, or 8268 samples. The
    // echo runs after folding, so tails that wrapped into the start are echoed too.
    Echo echo(static_cast<int>(instrument.echoBeats * secondsPerBeat * kSampleRate), instrument.echoFeedback);
    const Signal echoes = ProcessLooped(buffer, echo, static_cast<std::size_t>(echo.TailSeconds() * kSampleRate));
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] += instrument.echoLevel * echoes[i];
  }
  return buffer;
}

}  // namespace

bool RenderScore(std::string_view scoreText, Pcm& out, std::string& error) {
  ParsedScore score;
  // A parse failure returns before `out` is touched.
  if (!ParseScore(scoreText, score, error)) return false;
  const std::size_t loopSamples = static_cast<std::size_t>(std::llround(score.LoopSeconds() * kSampleRate));
  Signal mix(loopSamples, 0.0f);
  Signal send(loopSamples, 0.0f);
  for (std::size_t v = 0; v < score.voices.size(); ++v) {
    const Signal voice = RenderVoice(score, static_cast<int>(v), loopSamples);
    const float sendLevel = score.voices[v].instrument.send;
    for (std::size_t i = 0; i < loopSamples; ++i) {
      mix[i] += voice[i];
      // The send carries the voice with its echoes, so these reach the reverb as well.
      send[i] += voice[i] * sendLevel;
    }
  }
  if (score.reverbLevel > 0.0f) {
    Reverb reverb(score.reverbRoom, score.reverbDamping);
    const Signal wet = ProcessLooped(send, reverb, static_cast<std::size_t>(reverb.TailSeconds() * kSampleRate));
    for (std::size_t i = 0; i < loopSamples; ++i) mix[i] += score.reverbLevel * wet[i];
  }
  // Scaling waits until the reverb is in, so that the peak is measured on the full mix.
  ScaleToPeak(mix, score.peak);
  StartAtZeroCrossing(mix, static_cast<std::size_t>(kZeroCrossingSearch * kSampleRate));
  out = ToPcm(mix);
  return true;
}

double ScoreDuration(std::string_view scoreText) {
  ParsedScore score;
  std::string error;
  if (!ParseScore(scoreText, score, error)) return -1.0;
  // Rounds to whole samples as RenderScore does for its loop, so the two lengths agree.
  return static_cast<double>(std::llround(score.LoopSeconds() * kSampleRate)) / kSampleRate;
}

}  // namespace hl::synth
