#pragma once

#include <map>
#include <memory>

#include "engine/audio/audio_backend.h"

namespace hl {

// Sound through OpenAL: OpenAL Soft on the desktop, the browser's audio through emscripten's
// OpenAL on the web. Sources are plain stereo voices; the game's sound has no position.
class OpenAlBackend final : public AudioBackend {
 public:
  // Empty, with one log line, when no sound device can be opened.
  static std::unique_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view name() const override { return "openal"; }
  void Apply(VoiceKey voice, const VoiceState& state) override;
  void Release(VoiceKey voice) override;
  void SetListenerActive(bool active) override;
  void SetSuspended(bool suspended) override;
  // Voices the device is playing now (not paused, stopped or ended).
  int SoundingVoices() const;

 private:
  struct Device;
  struct Voice {
    unsigned source = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the clip, and so its buffer, while attached
    std::uint64_t playSerial = 0;
    bool audible = false;  // a buffer is attached
    bool running = false;  // as the play state asks; held back while suspended
    float volume = -1.f;
    float pitch = -1.f;
    int loop = -1;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  explicit OpenAlBackend(std::unique_ptr<Device> device);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Start(Voice& voice, const VoiceState& state);

  std::unique_ptr<Device> device_;
  std::map<VoiceKey, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  int listenerActive_ = -1;
  bool suspended_ = false;
};

}  // namespace hl
