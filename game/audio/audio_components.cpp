/*
 * Registers the two sound managers and the plug-in component, so scene content can refer to them
 * by name.
 */
#include "game/audio/audio_components.h"

#include "game/audio/bgm_manager.h"
#include "game/audio/native_plugin.h"
#include "game/audio/se_manager.h"

namespace game {

void RegisterAudioComponents(hl::ComponentRegistry& registry) {
  registry.Register<BGMManager>();
  registry.Register<SEManager>();
  registry.Register<NativePlugin>();
}

}  // namespace game
