#pragma once

#include <string>
#include <string_view>

#include "game/audio/audio_manager.h"

namespace game {

// Plays one music track at a time, looping, on its single player; it goes on across scene
// loads and follows the music mute switch.
class BGMManager : public AudioManager<BGMManager> {
 public:
  // Fade speed in volume per second of game time.
  static constexpr float kFadeOutSpeed = 0.9f;

  void PlayBGM(std::string_view bgmName);
  void StopBGM();
  // Fades the track out in game time, then starts `nextBGMName` when one is given.
  void FadeOutBGM(std::string nextBGMName = "");
  void Pause();
  void Resume();
  void ChangeLoop(bool isLoop);
  // Muting stops the track; unmuting starts the last requested one from its beginning.
  void SetIsMuteBGM(bool isMuteBGM) override;
  bool IsBGM() const override { return true; }

 protected:
  void Init() override;
  void Update() override;

 private:
  hl::AudioSource* Player() const;

  std::string _lastBGMName;
  bool _isFadeOut = false;
};

}  // namespace game
