#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/scene_system.h"

namespace hl {

class AudioSource;

// Moves the play heads of the scene's sounding sources at the end of each frame and hands
// their state to the audio backend.
class AudioSystem : public SceneSystem {
 public:
  ~AudioSystem() override;

  void FrameEnd() override;
  // A source that started playing; it stays here until it stops or is gone.
  void Track(AudioSource& source);
  void AddListener() { ++listeners_; }
  void RemoveListener() { --listeners_; }

 private:
  struct Entry {
    Handle<AudioSource> source;
    VoiceKey voice;
  };
  std::vector<Entry> sounding_;
  int listeners_ = 0;
};

}  // namespace hl
