#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/instrument.h"

namespace hl::synth {

struct ScoreVoice {
  std::string name;
  Instrument instrument;
  int octaveShift = 0;
};

struct ScoreNote {
  int voice = 0;
  double startBeat = 0.0;
  double lengthBeats = 0.0;
  float pitch = 60.0f;  // MIDI note number, 69 = A 440 Hz
  float velocity = 1.0f;
};

// A score read into voices and timed notes; one beat is a quarter note.
struct ParsedScore {
  double tempo = 120.0;  // beats per minute
  int beatsPerBar = 4;
  double loopBeats = 0.0;
  float reverbLevel = 0.0f;
  float reverbRoom = 0.6f;
  float reverbDamping = 0.4f;
  float peak = 0.8f;
  std::vector<ScoreVoice> voices;
  std::vector<ScoreNote> notes;

  double SecondsPerBeat() const { return 60.0 / tempo; }
  double LoopSeconds() const { return loopBeats * SecondsPerBeat(); }
};

// False with the line and the reason in `error` for anything it cannot read.
bool ParseScore(std::string_view text, ParsedScore& out, std::string& error);

}  // namespace hl::synth
