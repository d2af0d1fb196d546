#pragma once

#include <string>
#include <string_view>

#include "engine/synth/pcm.h"

namespace hl::synth {

// The game's music ships as short score texts rendered on the player's device.
//
// A score is read line by line; '#' at the start of a word begins a comment.
//   tempo 112                   quarter notes per minute
//   beats 4                     quarter notes per bar (before the first part)
//   bars 24                     loop length; without it, the longest part rounded up to a bar
//   reverb 0.3 0.7 0.4          wet level, room size, damping (0..1)
//   level 0.8                   peak of the finished track
//   voice lead wave=pulse duty=0.3 attack=0.01 decay=0.2 sustain=0.6 release=0.2
//         cutoff=3000 filterenv=1 filterdecay=0.3 vibrato=5,0.15 detune=8 gain=0.4
//         send=0.3 echo=0.75,0.3,0.25 octave=-1
//     wave: sine triangle saw square pulse noise pluck (bright=, ring=) fm (fm=ratio,index
//     fmdecay=) or a drum: kick snare hat openhat clap tom shaker crash (decay= sets its length)
//   phrase hook: e5/8 d c d e e e/4        a named run of tokens, played with @hook
//   lead: @hook | g4/4. a/8 b/4 c5 |       appends to a voice's part
// Tokens of a part: a note c d e f g a b, then # or b, an octave digit and a length
// (/4 quarter, /8. dotted eighth, /1*2 two bars); octave and length carry on when left out.
// r rest (its own length does not carry on), ~ tie, [c4 e g]/2 chord, x X o . a grid step (hit, accent, soft, rest) replaying
// the last note (=d2 sets that note without playing it), ( ... )3 repeat, v0.7 velocity,
// o5 octave, t-2 transpose, | bar check.
// The loop is seamless: tails past the end ring on into the start.

// Renders a score; false with a message in `error` on a malformed score (never crashes).
bool RenderScore(std::string_view scoreText, Pcm& out, std::string& error);

// Length in seconds without rendering, or a negative value for a malformed score.
double ScoreDuration(std::string_view scoreText);

}  // namespace hl::synth
