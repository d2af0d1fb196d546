#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/synth/pcm.h"

namespace audio_assets {

// A clip name the game plays, and where it lives.
struct PlayedClip {
  std::string name;
  bool music;  // "Audio/BGM", shipped as a score; otherwise an effect in "Audio/SE"
  bool loops;  // played looping, so its end must run on into its start
};

// Every clip the game can ask its audio managers for (AudioName::PLAYED).
const std::vector<PlayedClip>& PlayedClips();
// The played music tracks (true) or sound effects (false).
std::vector<PlayedClip> PlayedClipsOf(bool music);
// The names of the files in an assets folder such as "Audio/SE".
std::set<std::string> FileNamesIn(const std::string& folder);

std::string AssetPath(const std::string& relative);

// The clip as the game would hear it: effects decoded, music rendered (once per run).
// Fails the running test case when the clip is missing or unreadable.
const hl::synth::Pcm& Clip(const PlayedClip& clip);

// Samples in floats, full scale 1.
std::vector<float> Samples(const hl::synth::Pcm& pcm);

}  // namespace audio_assets
