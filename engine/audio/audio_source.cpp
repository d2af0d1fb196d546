/*
 * Keeps a source's play state and moves it forward. Play starts the clip over and registers the
 * source with the scene's AudioSystem, which then calls Advance at the end of each frame until the
 * source has stopped. Pause, UnPause and Stop merely change the state; the backend learns of it at
 * the next frame end.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {
namespace {
// The play head is a sum of 1/60 steps; the tolerance ends a 0.3 s clip after exactly 18 frames.
constexpr double kEndTolerance = 1e-7;
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again lets it play on undisturbed.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.f, 1.f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.f, kMaxPitch); }

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source on " + gameObject().path());
    return;
  }
  state_ = State::Playing;
  time_ = 0.0;
  // Tells the backend to start over even when the clip is the same and was already playing.
  ++playSerial_;
  Track();
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  time_ = 0.0;
}

void AudioSource::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("volume", volume_);
  fields.Field("pitch", pitch_);
  fields.Field("loop", loop_);
  // The visitor may have written the fields directly, so they go through the setters again to be
  // clamped.
  SetVolume(volume_);
  SetPitch(pitch_);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Track() {
  // A Stop and Play within one frame finds tracked_ still set, so the source is not listed twice.
  if (tracked_) return;
  tracked_ = true;
  scene().System<AudioSystem>().Track(*this);
}

bool AudioSource::Advance(double seconds) {
  if (state_ == State::Playing && clip_) {
    const double length = clip_->length();
    time_ += seconds * pitch_;
    if (time_ >= length - kEndTolerance) {
      if (!loop_) {
        Stop();
      } else if (length > 0.0) {
        // Keeps the overshoot so that loops do not drift: a head at 2.5 s in a 2 s clip goes on at
        // 0.5 s.
        time_ = std::fmod(time_, length);
        if (time_ >= length - kEndTolerance) time_ = 0.0;
      } else {
        // A clip of no length has nothing to wrap around, and fmod by 0 would give NaN.
        time_ = 0.0;
      }
    }
  }
  // Must match what AudioSystem does with the result: on false it drops the entry, and the next
  // Play has to register again.
  tracked_ = state_ != State::Stopped;
  return tracked_;
}

VoiceState AudioSource::voiceState() const {
  VoiceState state;
  state.clip = clip_;
  state.playSerial = playSerial_;
  state.paused = state_ == State::Paused;
  state.time = time_;
  state.volume = volume_;
  state.pitch = pitch_;
  state.loop = loop_;
  return state;
}

VoiceKey AudioSource::voiceKey() const {
  // Index in the upper 32 bits, generation in the lower: index 3 with generation 2 gives
  // 0x0000000300000002.
  return (static_cast<VoiceKey>(id().index) << 32) | static_cast<VoiceKey>(id().generation);
}

}  // namespace hl
