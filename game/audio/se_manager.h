#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/audio/audio_manager.h"

namespace game {

// Plays overlapping sound effects on a pool of thirty players; when all are busy a new
// effect is dropped. Muting lets the effects already playing finish.
class SEManager : public AudioManager<SEManager> {
 public:
  // After `delay` seconds of game time when it is not 0.
  void PlaySE(std::string_view seName, float delay = 0.f, float pitch = 1.f, float volume = 1.f);
  // Stops every player whose clip has that name.
  void StopSE(std::string_view seName);
  // False when a clip that would be heard (sound on, the clip loaded) is not playing now: a
  // window stopped it. A looping effect asks this to start again where it was cut off.
  bool IsSoundingSE(std::string_view seName) const;
  void StopAllSE();
  bool IsBGM() const override { return false; }

 protected:
  void Init() override;

 private:
  void Play(const std::shared_ptr<hl::AudioClip>& clip, float pitch, float volume);
};

}  // namespace game
