/*
 * Carries play state from the sources to the backend once a frame. Track adds an entry, and
 * FrameEnd advances its source and either applies the new state or releases the voice. The voice
 * key is stored beside the handle because a destroyed source can no longer be asked for it.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"

namespace hl {

AudioSystem::~AudioSystem() {
  for (const Entry& entry : sounding_) Audio::Backend().Release(entry.voice);
}

void AudioSystem::Track(AudioSource& source) { sounding_.push_back({&source, source.voiceKey()}); }

void AudioSystem::FrameEnd() {
  AudioBackend& backend = Audio::Backend();
  backend.SetListenerActive(listeners_ > 0);
  // Compacts the list in place: surviving entries move down over the dropped ones and keep their
  // order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sounding_.size(); ++i) {
    const Entry entry = sounding_[i];
    AudioSource* source = entry.source.get();
    if (source && source->Advance(source->scene().unscaledDeltaTime())) {
      backend.Apply(entry.voice, source->voiceState());
      sounding_[kept++] = entry;
    } else {
      backend.Release(entry.voice);
    }
  }
  sounding_.resize(kept);
}

}  // namespace hl
