/*
 * Gathers the component registration of the game's separate areas into a single call on one
 * registry.
 */
#include "game/game_components.h"

#include "game/audio/audio_components.h"
#include "game/characters/character_components.h"
#include "game/combat/combat_components.h"
#include "game/debug/debug_components.h"
#include "game/flow/flow_components.h"
#include "game/foundation/foundation_components.h"
#include "game/inventory/inventory_components.h"
#include "game/progression/progression_components.h"
#include "game/resources/resource_components.h"
#include "game/services/service_components.h"
#include "game/ui/ui_components.h"

namespace game {

// Passes the same registry to each area in turn, starting with foundation and ending with debug.
// An area added later needs both its include and its call here, or this function leaves its
// components unregistered.
void RegisterGameComponents(hl::ComponentRegistry& registry) {
  RegisterFoundationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterServiceComponents(registry);
  RegisterUiComponents(registry);
  RegisterResourceComponents(registry);
  RegisterInventoryComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterCombatComponents(registry);
  RegisterProgressionComponents(registry);
  RegisterFlowComponents(registry);
  RegisterDebugComponents(registry);
}

}  // namespace game
