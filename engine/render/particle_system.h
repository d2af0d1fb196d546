#pragma once

#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace hl {

// A particle effect: fire, sparkles, a splash. Headless it keeps only whether it plays;
// the renderer draws the kind named by `effect` in its colour while it does.
// A played effect runs for `duration` seconds of game time and stops by itself unless it
// loops. Only an effect on an active object plays; deactivating its object stops it.
class ParticleSystem : public Component {
 public:
  // Starts the effect, or starts it over when it is already playing (every hit shows anew).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds of game time since the effect last started; 0 when it is not playing.
  float time() const;
  // The frame of the latest Play that took effect; 0 before the first.
  std::uint64_t lastPlayFrame() const { return lastPlayFrame_; }

  float duration() const { return duration_; }
  void SetDuration(float seconds);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  const std::string& effect() const { return effect_; }
  void SetEffect(std::string effect) { effect_ = std::move(effect); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float duration_ = 1.f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  std::string effect_ = "sparkle";
  Color color_;
  bool playing_ = false;
  double startedAt_ = 0.0;
  std::uint64_t lastPlayFrame_ = 0;
};

}  // namespace hl
