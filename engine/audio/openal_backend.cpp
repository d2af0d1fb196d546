#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <utility>

#include "engine/log/debug.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace hl {
namespace {

#ifndef __EMSCRIPTEN__
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound device OpenAL and the ALSA library it loads each print their own lines
// about every output they try; our one warning says it all. An ALSOFT_LOGLEVEL set in the
// environment is kept, for whoever looks into the sound set-up.
void QuietSoundLibraries() {
  static bool quieted = false;
  if (quieted) return;
  quieted = true;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // Kept loaded for the whole run: OpenAL opens the same library and shares its handler.
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY)) {
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  }
#endif
}

}  // namespace

struct OpenAlBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
  QuietSoundLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Debug::LogWarning("No sound device: the game goes on without sound");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Debug::LogWarning("The sound device could not be started: the game goes on without sound");
    return nullptr;
  }
  auto handles = std::make_unique<Device>();
  handles->device = device;
  handles->context = context;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(handles)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

// Sources go first because OpenAL refuses to delete a buffer that is still attached to one. The
// context must be current for these calls, and is detached before it is destroyed.
OpenAlBackend::~OpenAlBackend() {
  for (auto& [key, voice] : voices_) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(device_->context);
  alcCloseDevice(device_->device);
}

void OpenAlBackend::Apply(VoiceKey key, const VoiceState& state) {
  auto [it, inserted] = voices_.try_emplace(key);
  Voice& voice = it->second;
  if (inserted) {
    // Clears any earlier error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
      // Out of device voices: this sound is not heard, its play state goes on regardless.
      voices_.erase(it);
      return;
    }
    // A source at the listener's own position gets no panning or distance loss.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice.source, AL_POSITION, 0.f, 0.f, 0.f);
  }
  if (inserted || voice.playSerial != state.playSerial || voice.clip != state.clip) Start(voice, state);
  // A new voice holds -1 for volume, pitch and loop, values no state has, so the first comparison
  // sends them to the device.
  if (voice.volume != state.volume) {
    voice.volume = state.volume;
    alSourcef(voice.source, AL_GAIN, state.volume);
  }
  // OpenAL takes no pitch of 0; such a voice holds still, paused, as the play head does.
  if (state.pitch > 0.f && voice.pitch != state.pitch) {
    voice.pitch = state.pitch;
    alSourcef(voice.source, AL_PITCH, state.pitch);
  }
  if (voice.loop != static_cast<int>(state.loop)) {
    voice.loop = static_cast<int>(state.loop);
    alSourcei(voice.source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
  }
  // Compared with the last request and not with the device's state, so a clip that ended on the
  // device slightly before the play head does is not started again.
  const bool run = voice.audible && !state.paused && state.pitch > 0.f;
  if (run != voice.running) {
    voice.running = run;
    if (run) {
      // While suspended the wish is just recorded in `running`; SetSuspended starts the voice
      // later.
      if (!suspended_) alSourcePlay(voice.source);
    } else {
      alSourcePause(voice.source);
    }
  }
}

// Readies the voice for a new play without starting it; Apply does that afterwards, because
// `running` is reset here. The old buffer is detached before voice.clip lets go of the old clip,
// which keeps BufferFor from deleting a buffer still in use. Without a usable buffer the voice
// stays inaudible until the next serial or clip change.
void OpenAlBackend::Start(Voice& voice, const VoiceState& state) {
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  voice.running = false;
  voice.audible = false;
  voice.playSerial = state.playSerial;
  voice.clip = state.clip;
  if (!state.clip) return;
  const unsigned buffer = BufferFor(state.clip);
  if (buffer == 0) return;
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  // Starts at the engine's play head, not at 0, and must follow the attachment because the offset
  // applies to the current buffer.
  alSourcef(voice.source, AL_SEC_OFFSET, static_cast<float>(state.time));
  voice.audible = true;
}

// Returns the device buffer for a clip, uploading its samples on first use, or 0 when there is
// nothing to play. The map is keyed by address, which a new clip may reuse after an old one is
// freed; the expired() check keeps it from getting the old clip's sound.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto found = buffers_.find(clip.get()); found != buffers_.end() && !found->second.clip.expired()) {
    return found->second.buffer;
  }
  // Clips that are gone are attached to no voice any more, so their buffers can go.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  // For a clip made from a score, this is where the music gets rendered.
  const std::vector<std::int16_t>& samples = clip->samples();
  if (samples.empty()) return 0;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The size is in bytes: 1000 samples are 2000 bytes. OpenAL copies the data, so the buffer does
  // not depend on the vector afterwards.
  alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
               clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Debug::LogWarning("Sound \"" + clip->name() + "\" could not be handed to the sound device");
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, buffer};
  return buffer;
}

// An unknown key is normal here, as for a voice that never got a device source. The buffer stays
// cached for the next play.
void OpenAlBackend::Release(VoiceKey key) {
  auto it = voices_.find(key);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

void OpenAlBackend::SetSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  for (auto& [key, voice] : voices_) {
    if (!voice.running) continue;
    // Voices paused by the game itself have `running` false and were skipped above, so coming back
    // does not wake them.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (suspended && state == AL_PLAYING) alSourcePause(voice.source);
    // A voice that ended on the device before the pause stays ended rather than starting over.
    if (!suspended && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(voice.source);
  }
}

int OpenAlBackend::SoundingVoices() const {
  int sounding = 0;
  for (const auto& [key, voice] : voices_) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++sounding;
  }
  return sounding;
}

void OpenAlBackend::SetListenerActive(bool active) {
  // Starts at -1, so the first call reaches the device whichever value it brings.
  if (listenerActive_ == static_cast<int>(active)) return;
  listenerActive_ = static_cast<int>(active);
  alListenerf(AL_GAIN, active ? 1.f : 0.f);
}

}  // namespace hl
