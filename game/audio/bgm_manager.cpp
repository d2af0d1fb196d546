/*
 * Runs the music on one player, with a fade that leads from one track to the next. FadeOutBGM only
 * records the next name and raises a flag; Update lowers the volume, and at zero stops the player
 * and hands the stored name to PlayBGM. The last valid request is kept even while muted, so that
 * unmuting can start it.
 */
#include "game/audio/bgm_manager.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/foundation/resources_directory_path.h"

namespace game {

// The settings must be in place before the base Init, which creates the players and loads the
// folder from them.
void BGMManager::Init() {
  _audioDirectoryPath = std::string(ResourcesDirectoryPath::AUDIO_BGM);
  _audioSourceNum = 1;
  _volumeDefult = 0.5f;
  _isLoop = true;
  AudioManager::Init();
}

hl::AudioSource* BGMManager::Player() const {
  return _audioSourceList.empty() ? nullptr : _audioSourceList.front().get();
}

void BGMManager::PlayBGM(std::string_view bgmName) {
  if (bgmName.empty()) {
    hl::Debug::LogWarning("BGM名空です。");
    return;
  }
  std::shared_ptr<hl::AudioClip> clip = FindClip(std::string(bgmName));
  if (!clip) {
    hl::Debug::LogWarning(std::string(bgmName) + "という名前のBGMがありません");
    return;
  }
  _lastBGMName = bgmName;
  // Muted music still remembers the request, for when it is unmuted.
  if (_isMuteBGM || UserData::IsMuteBGM()) return;
  hl::AudioSource* player = Player();
  if (!player) return;
  // Asking for the track that is already playing does not start it over.
  if (player->isPlaying() && player->clip() && player->clip()->name() == bgmName) return;
  _isFadeOut = false;
  player->SetVolume(_volumeDefult);
  // When Update calls, bgmName views this very string, so it is cleared only after the name's last
  // use.
  _nextAudioName.clear();
  player->SetClip(std::move(clip));
  player->Play();
}

void BGMManager::StopBGM() {
  if (hl::AudioSource* player = Player()) {
    player->Stop();
    player->SetVolume(_volumeDefult);
  }
  _isFadeOut = false;
}

void BGMManager::FadeOutBGM(std::string nextBGMName) {
  _nextAudioName = std::move(nextBGMName);
  _isFadeOut = true;
}

void BGMManager::Pause() {
  if (hl::AudioSource* player = Player()) {
    player->Pause();
    player->SetVolume(_volumeDefult);
  }
  _isFadeOut = false;
}

void BGMManager::Resume() {
  if (hl::AudioSource* player = Player()) player->UnPause();
}

void BGMManager::ChangeLoop(bool isLoop) {
  if (hl::AudioSource* player = Player()) player->SetLoop(isLoop);
}

void BGMManager::SetIsMuteBGM(bool isMuteBGM) {
  _isMuteBGM = isMuteBGM;
  if (isMuteBGM) {
    StopBGM();
  } else {
    PlayBGM(_lastBGMName);
  }
}

// From the default volume 0.5, at 0.9 per second, a fade lasts about 0.56 seconds.
void BGMManager::Update() {
  if (!_isFadeOut) return;
  hl::AudioSource* player = Player();
  if (!player) return;
  // Game time: the fade holds while the time scale is 0.
  player->SetVolume(player->volume() + scene().deltaTime() * -kFadeOutSpeed);
  if (player->volume() > 0.f) return;
  StopBGM();
  if (!_nextAudioName.empty()) PlayBGM(_nextAudioName);
}

}  // namespace game
