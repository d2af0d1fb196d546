#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hl {

// A player of one clip at a time. Its play state is kept here, from the clip's length: the
// play head moves on at the end of every frame by the frame's unscaled time times the pitch
// (sound plays on while the game's time scale is 0), a clip that reaches its end stops unless
// it loops. The chosen audio backend only makes that state heard.
class AudioSource : public Component {
 public:
  static constexpr float kMaxPitch = 3.f;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the one that was playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  // Clamped to 0..kMaxPitch; at 0 the play head holds still.
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // From the start of the clip. Nothing without a clip; a warning on a disabled source.
  void Play();
  // Holds the play head; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Back to the start, silent.
  void Stop();
  // Playing and not paused.
  bool isPlaying() const { return state_ == State::Playing; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(time_); }

  void Fields(FieldVisitor& fields) override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  void Track();
  // Moves the play head by `seconds` of unscaled time; true while the source still has a voice.
  bool Advance(double seconds);
  VoiceState voiceState() const;
  VoiceKey voiceKey() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  State state_ = State::Stopped;
  double time_ = 0.0;
  std::uint64_t playSerial_ = 0;
  bool tracked_ = false;
};

}  // namespace hl
