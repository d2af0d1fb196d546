/*
 * Adds itself to the scene's AudioSystem listener count when enabled and takes itself off when
 * disabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace hl {

void AudioListener::OnEnable() { scene().System<AudioSystem>().AddListener(); }

void AudioListener::OnDisable() { scene().System<AudioSystem>().RemoveListener(); }

}  // namespace hl
