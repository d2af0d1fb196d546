#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace hl {

// One source's voice as the engine's play state has it at the end of a frame.
struct VoiceState {
  std::shared_ptr<const AudioClip> clip;
  // Changes with every Play, so a backend knows to start the clip over.
  std::uint64_t playSerial = 0;
  bool paused = false;
  double time = 0.0;  // play head, seconds
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
};

using VoiceKey = std::uint64_t;

// Where sound goes. The engine keeps the play state of every source itself (so "is playing"
// and the play head read the same whatever is heard); a backend only makes it heard.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // Every frame, for each source that is playing or paused.
  virtual void Apply(VoiceKey voice, const VoiceState& state) = 0;
  // The source stopped, ended or is gone.
  virtual void Release(VoiceKey voice) = 0;
  // Without an active listener nothing is heard.
  virtual void SetListenerActive(bool active) = 0;
  // The application is in the background: every voice holds where it is, whatever the
  // frames say, until it comes back.
  virtual void SetSuspended(bool) {}
};

// No output at all: tests, tools, the headless runner, and any machine without a sound device.
class HeadlessAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "headless"; }
  void Apply(VoiceKey, const VoiceState&) override {}
  void Release(VoiceKey) override {}
  void SetListenerActive(bool) override {}
};

}  // namespace hl
