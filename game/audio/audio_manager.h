#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/foundation/singleton_component.h"
#include "game/foundation/user_data.h"

namespace game {

// The base of the music and sound-effect managers: its players, the clips of its resource
// folder keyed by file name, and the mute settings of the save store.
template <class T>
class AudioManager : public SingletonComponent<T> {
 public:
  virtual void SetIsMute(bool isMute) { _isMute = isMute; }
  virtual void SetIsMuteBGM(bool isMuteBGM) { _isMuteBGM = isMuteBGM; }
  virtual void ChangePitch(float pitch) {
    if (pitch == _pitch) return;
    _pitch = pitch;
    for (const hl::Handle<hl::AudioSource>& source : _audioSourceList) {
      if (source) source->SetPitch(pitch);
    }
  }
  virtual bool IsBGM() const = 0;

 protected:
  // The managers fill in the settings, then call this.
  void Init() override {
    SingletonComponent<T>::Init();
    hl::GameObject& object = this->gameObject();
    // The two managers share one object, and so one pair of ears.
    if (!object.template GetComponent<hl::AudioListener>()) object.template AddComponent<hl::AudioListener>();
    for (int i = 0; i < _audioSourceNum; ++i) {
      auto* source = object.template AddComponent<hl::AudioSource>();
      source->SetVolume(_volumeDefult);
      source->SetLoop(_isLoop);
      _audioSourceList.emplace_back(source);
    }
    for (std::shared_ptr<hl::AudioClip>& clip : hl::AudioClips::LoadFolder(_audioDirectoryPath)) {
      _audoClipDic[clip->name()] = std::move(clip);
    }
  }

  void Start() override {
    const hl::Handle<T> self(static_cast<T*>(this));
    _isMute = UserData::IsMute();
    _muteToken = UserData::OnChangeMuteSetting().Add([self](bool isMute) {
      if (T* manager = self.get()) manager->SetIsMute(isMute);
    });
    _isMuteBGM = UserData::IsMuteBGM();
    _muteBGMToken = UserData::OnChangeMuteBGMSetting().Add([self](bool isMuteBGM) {
      if (T* manager = self.get()) manager->SetIsMuteBGM(isMuteBGM);
    });
  }

  void OnDestroy() override {
    UserData::OnChangeMuteSetting().Remove(_muteToken);
    UserData::OnChangeMuteBGMSetting().Remove(_muteBGMToken);
  }

  // The clip of that name, or empty.
  std::shared_ptr<hl::AudioClip> FindClip(const std::string& name) const {
    const auto found = _audoClipDic.find(name);
    return found == _audoClipDic.end() ? nullptr : found->second;
  }

  float _pitch = 1.f;
  std::string _nextAudioName;
  bool _isMute = false;
  bool _isMuteBGM = false;
  std::vector<hl::Handle<hl::AudioSource>> _audioSourceList;
  int _audioSourceNum = 0;
  float _volumeDefult = 1.f;
  bool _isLoop = false;
  std::map<std::string, std::shared_ptr<hl::AudioClip>> _audoClipDic;
  std::string _audioDirectoryPath;

 private:
  hl::Event<bool>::Token _muteToken = 0;
  hl::Event<bool>::Token _muteBGMToken = 0;
};

}  // namespace game
