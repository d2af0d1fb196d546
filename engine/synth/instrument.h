#pragma once

#include <cstdint>

#include "engine/synth/drums.h"
#include "engine/synth/envelope.h"
#include "engine/synth/oscillator.h"

namespace hl::synth {

// What makes a voice's sound.
enum class Source { Wave, Pluck, Fm, Drum };

// A playable voice: a source, its envelope and filter, and how much of it goes to the effects.
struct Instrument {
  Source source = Source::Wave;
  Waveform waveform = Waveform::Sine;
  Drum drum = Drum::Kick;
  float gain = 0.5f;
  float duty = 0.5f;             // pulse width
  float detune = 0.0f;           // cents; adds a second, detuned oscillator for a fuller tone
  Adsr envelope;
  float cutoff = 0.0f;           // low-pass in Hz; 0 leaves the tone open
  float resonance = 0.707f;
  float filterEnvelope = 0.0f;   // octaves the cutoff opens at the start of a note
  float filterDecay = 0.2f;      // seconds for that opening to close again
  float vibratoRate = 0.0f;      // Hz
  float vibratoDepth = 0.0f;     // semitones
  float vibratoDelay = 0.2f;     // seconds before the vibrato sets in
  float fmRatio = 1.0f;          // modulator frequency over carrier frequency
  float fmIndex = 0.0f;          // modulation depth at the start of a note
  float fmDecay = 0.5f;          // seconds for the depth to fall to a third
  float brightness = 0.5f;       // pluck only, 0..1
  float ring = 1.5f;             // pluck only: seconds the string rings, however short the note
  float drumDecay = 0.0f;        // drum only: seconds; 0 keeps the drum's own
  float send = 0.2f;             // share of the voice that goes to the reverb
  float echoBeats = 0.0f;        // echo delay in beats; 0 means no echo
  float echoFeedback = 0.35f;
  float echoLevel = 0.0f;
};

// Seconds a note held `gate` seconds sounds, its release included.
float SoundingSeconds(const Instrument& instrument, float gate);

// Adds one note into out[0, count), starting at out[0].
void AddNote(const Instrument& instrument, float frequency, float gate, float velocity, std::uint32_t seed,
             float* out, int count);

}  // namespace hl::synth
