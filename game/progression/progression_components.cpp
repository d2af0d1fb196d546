/*
 * Registers the progression components, with one Register call for each concrete class, so a new
 * component of this group needs its own line here.
 */
#include "game/progression/progression_components.h"

#include "game/progression/clear_effect.h"
#include "game/progression/coin_3d.h"
#include "game/progression/coin_manager.h"
#include "game/progression/coin_reward_manager.h"
#include "game/progression/island_lock.h"
#include "game/progression/offline_reward_manager.h"
#include "game/progression/upgrade_manager.h"

namespace game {

void RegisterProgressionComponents(hl::ComponentRegistry& registry) {
  registry.Register<Coin3D>();
  registry.Register<CoinManager>();
  registry.Register<CoinRewardManager>();
  // The two concrete locks are registered separately; their shared base LockBase is abstract, so
  // no object of it can exist and it has no line.
  registry.Register<IslandLock>();
  registry.Register<SeaLock>();
  registry.Register<OfflineRewardManager>();
  registry.Register<OfflineRewardGetButton>();
  registry.Register<ClearEffect>();
  registry.Register<ComingSoonNotice>();
  registry.Register<UpgradeManager>();
  registry.Register<CharaItem>();
  registry.Register<UpgradeHP>();
  registry.Register<UpgradeAttackPower>();
  registry.Register<UpgradeDefencePower>();
  registry.Register<UpgradeButton>();
}

}  // namespace game
