/*
 * Plays sound effects by name on a pool of players created once in Init. PlaySE finds the clip and
 * calls Play at once or through a delay routine; Play takes the first idle player. Stopping and
 * asking by name go through the whole pool, since one effect may sound on several players.
 */
#include "game/audio/se_manager.h"

#include "engine/log/debug.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/resources_directory_path.h"

namespace game {

void SEManager::Init() {
  _audioDirectoryPath = std::string(ResourcesDirectoryPath::AUDIO_SE);
  _audioSourceNum = 30;
  _volumeDefult = 1.f;
  _isLoop = false;
  AudioManager::Init();
}

void SEManager::PlaySE(std::string_view seName, float delay, float pitch, float volume) {
  if (seName.empty()) {
    hl::Debug::Log("SE名空です。");
    return;
  }
  std::shared_ptr<hl::AudioClip> clip = FindClip(std::string(seName));
  if (!clip) {
    hl::Debug::Log(std::string(seName) + "という名前のSEがありません");
    return;
  }
  // Only an exact 0 plays within this call; other values go through the routine.
  if (delay == 0.f) {
    Play(clip, pitch, volume);
    return;
  }
  StartRoutine(DelayExtension::DelayMethod(
      *this, delay,
      [this](const std::shared_ptr<hl::AudioClip>& delayed, float delayedPitch, float delayedVolume) {
        Play(delayed, delayedPitch, delayedVolume);
      },
      clip, pitch, volume));
}

void SEManager::Play(const std::shared_ptr<hl::AudioClip>& clip, float pitch, float volume) {
  // Tested when the sound is due, so a delayed effect is dropped if sound was muted while it
  // waited.
  if (_isMute) return;
  for (const hl::Handle<hl::AudioSource>& handle : _audioSourceList) {
    hl::AudioSource* source = handle.get();
    if (!source || source->isPlaying()) continue;
    // Pitch, loop, clip and volume are all set anew, since a reused player has those of its last
    // effect.
    source->SetPitch(pitch);
    // A clip made as a seamless loop plays on until stopped; every other effect plays once.
    source->SetLoop(clip->loops());
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
    return;
  }
}

void SEManager::StopSE(std::string_view seName) {
  for (const hl::Handle<hl::AudioSource>& source : _audioSourceList) {
    if (source && source->clip() && source->clip()->name() == seName) source->Stop();
  }
}

bool SEManager::IsSoundingSE(std::string_view seName) const {
  // Muted or unknown effects answer true, so a caller that restarts on false does not keep trying
  // in vain.
  if (_isMute || !FindClip(std::string(seName))) return true;
  for (const hl::Handle<hl::AudioSource>& source : _audioSourceList) {
    if (source && source->isPlaying() && source->clip() && source->clip()->name() == seName) return true;
  }
  return false;
}

void SEManager::StopAllSE() {
  for (const hl::Handle<hl::AudioSource>& source : _audioSourceList) {
    if (source) source->Stop();
  }
}

}  // namespace game
