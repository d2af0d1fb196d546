#pragma once

// What the audio players sound, as the tests listen for it.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace sound_probe {

// The clip the object's first player (the music, on the audio object) sounds; empty when silent.
inline std::string MusicOn(const hl::GameObject& audio) {
  const auto sources = audio.GetComponents<hl::AudioSource>();
  if (sources.empty()) return "";
  const hl::AudioSource* music = sources.front();
  return music->isPlaying() && music->clip() ? music->clip()->name() : "";
}

// How many of the object's players from the `from`-th on sound that clip, or any clip when
// `name` is empty (the effects start at 1 on an object that also plays the music).
inline int SoundingOn(const hl::GameObject& audio, std::string_view name, std::size_t from = 0) {
  const auto sources = audio.GetComponents<hl::AudioSource>();
  int count = 0;
  for (std::size_t i = from; i < sources.size(); ++i) {
    const hl::AudioSource* source = sources[i];
    if (source->isPlaying() && source->clip() && (name.empty() || source->clip()->name() == name)) ++count;
  }
  return count;
}

// How many players anywhere in the scene sound that clip; `looping`, when given, says whether
// the last of them loops it.
inline int SoundingIn(const hl::Scene& scene, std::string_view name, bool* looping = nullptr) {
  int count = 0;
  for (const auto& object : scene.objects()) {
    if (!object) continue;
    for (const hl::AudioSource* source : object->GetComponents<hl::AudioSource>()) {
      if (source->isPlaying() && source->clip() && source->clip()->name() == name) {
        ++count;
        if (looping) *looping = source->loop();
      }
    }
  }
  return count;
}

}  // namespace sound_probe
