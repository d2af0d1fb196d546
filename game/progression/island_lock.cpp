/*
 * Charges coins for new ground frame by frame. Update asks the subclass where the payer is and, in
 * reach, calls Unlocking, which moves one step from the wallet to the price, redraws the marker
 * and opens the lock once nothing is left to pay. Progress sits in the save store under two
 * subclass keys, the remaining price and an opened flag. Start reads the flag before the price, so
 * an opened lock hides itself without looking at what was paid. Open in each subclass has to store
 * that flag, or the marker would stand there again at the next start.
 */
#include "game/foundation/audio_name.h"
#include "game/progression/island_lock.h"

#include <glm/geometric.hpp>

#include "engine/core/routine.h"
#include "engine/store/save_store.h"
#include "game/audio/se_manager.h"
#include "game/characters/player.h"
#include "game/combat/boat_link.h"
#include "game/flow/game_manager.h"
#include "game/foundation/define.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/user_data.h"

namespace game {

namespace {

constexpr std::string_view kPayingSound = AudioName::SE_UNLOCKING;

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(name, 0.f, 1.f, 1.f);
}

void StopSE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->StopSE(name);
}

// With no game manager in the scene the world counts as running, so locks still work.
bool WorldFrozen() {
  const GameManager* manager = GameManager::Instance();
  return manager && manager->IsShowStory;
}

}  // namespace

std::vector<SceneReference> LockBase::References() const {
  return {{"circleFill", circleFill.get() != nullptr},
          {"priceLabel", priceLabel.get() != nullptr},
          {"IslandRef", IslandRef.get() != nullptr}};
}

void LockBase::Start() {
  LogMissingReferences(*this, References());
  if (hl::SaveStore::GetInt(FlagKey()) == 1) {
    if (hl::GameObject* island = IslandRef.get()) island->SetActive(true);
    gameObject().SetActive(false);
    ShowOpened();
    return;
  }
  // The stored price is what is left after earlier part payments; a lock that was never paid into
  // has no entry and starts at its full price.
  unlockPrice = hl::SaveStore::GetInt(PriceKey(), priceInitValue());
  RefreshDisplay();
}

void LockBase::Update() {
  if (WorldFrozen()) return;
  hl::Vec3 payer;
  if (!PayerPosition(payer)) return;
  if (glm::distance(payer, transform().position()) < kReach) Unlocking();
}

void LockBase::Unlocking() {
  // Read once, so the test and the subtraction below work from the same balance.
  const int coins = UserData::Coins();
  if (unlockPrice <= 0 || coins <= 0) {
    isUnlockingSE = false;
    StopSE(kPayingSound);
  } else {
    const int step = Step();
    // The last step may overshoot: a price of 500 falls by 3 a frame to 2 and then to -1, which is
    // why the checks ask for 0 or less and the opening sets it back to 0.
    unlockPrice -= step;
    // The coins and the price they paid off reach the store together: a game killed
    // between two separate writes would keep the coins taken and the price unpaid.
    {
      hl::SaveStore::WriteGroup group;
      // A wallet smaller than the step is emptied, not driven negative: 2 coins against a step of
      // 3 leave 0, while the price still drops by 3.
      UserData::SetCoins(coins > step ? coins - step : 0);
      hl::SaveStore::SetInt(PriceKey(), unlockPrice);
    }
    // Started again when a window stopped it mid-payment (the bag, the settings, upgrades).
    SEManager* se = SEManager::Instance();
    if (!isUnlockingSE || (se && !se->IsSoundingSE(kPayingSound))) {
      isUnlockingSE = true;
      PlaySE(kPayingSound);
    }
  }
  // Also reached without paying: if the game ended after the price hit 0 but before the flag was
  // stored, the reloaded price skips the payment above and the lock opens here.
  if (unlockPrice <= 0) {
    unlockPrice = 0;
    isUnlocked = true;
    StopSE(kPayingSound);
    PlaySE(AudioName::ITEM_UNLOCK);
    if (hl::GameObject* island = IslandRef.get()) island->SetActive(true);
    gameObject().SetActive(false);
    Open();
    return;
  }
  RefreshDisplay();
  // Each call drops the previous countdown and starts a new one, so the sound ends only when
  // kSoundTail passes without another call. Without the stop, a countdown from an earlier frame
  // would cut the sound in mid-payment.
  StopAllRoutines();
  StartRoutine(DelayExtension::DelayMethod(*this, kSoundTail, [this] {
    isUnlockingSE = false;
    StopSE(kPayingSound);
  }));
}

void LockBase::RefreshDisplay() {
  // A scene price of 0 or less would divide by zero: the ring then shows nothing lit.
  const int full = priceInitValue();
  // The arc is the share still unpaid, in degrees: 25 left of 100 gives 25 * 360 / 100 = 90, and
  // it shrinks to 0 as the price does.
  const float arc = full > 0 ? static_cast<float>(unlockPrice) * 360.f / static_cast<float>(full) : 0.f;
  if (hl::SpriteRenderer* ring = circleFill.get()) ring->material().SetFloat("_Arc2", arc);
  if (hl::UiLabel* label = priceLabel.get()) label->SetText(Define::ConvertCoinView(unlockPrice, 1));
}

void IslandLock::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("circleFill", circleFill);
  f.Field("priceLabel", priceLabel);
  f.Field("IslandRef", IslandRef);
  f.Field("NextZoneList", NextZoneList);
  f.Field("isUnlocked", isUnlocked);
  f.Field("unlockPrice", unlockPrice);
  f.Field("priceInit", priceInit);
  f.Field("isUnlockingSE", isUnlockingSE);
  f.Field("IslandIndex", IslandIndex);
  f.Field("friendElina", friendElina);
}

void IslandLock::Start() {
  // Only a starting value: the base replaces it with the stored price unless the island is already
  // open.
  unlockPrice = priceInit;
  LockBase::Start();
}

std::string IslandLock::FlagKey() const { return "IslandLock_" + std::to_string(IslandIndex); }
std::string IslandLock::PriceKey() const { return "IslandLock_" + std::to_string(IslandIndex) + "_Price"; }

// Dearer islands drain faster: prices of 100, 200 and 300 take steps of 1, 2 and 3, so each needs
// 100 paying frames.
int IslandLock::Step() const {
  if (priceInit <= 100) return 1;
  return priceInit <= 200 ? 2 : 3;
}

bool IslandLock::PayerPosition(hl::Vec3& position) {
  Player* hero = Player::Instance();
  if (!hero) return false;
  position = hero->transform().position();
  return true;
}

std::vector<SceneReference> IslandLock::References() const {
  std::vector<SceneReference> references = LockBase::References();
  // Only the second island's lock brings Elina out.
  if (IslandIndex == 2) references.push_back({"friendElina", friendElina.get() != nullptr});
  return references;
}

void IslandLock::ShowNextZones() {
  for (const hl::Handle<hl::GameObject>& zone : NextZoneList) {
    if (hl::GameObject* object = zone.get()) object->SetActive(true);
  }
}

// Zone activation is not stored, so a start with the island already open has to repeat it.
void IslandLock::ShowOpened() { ShowNextZones(); }

void IslandLock::Open() {
  ShowNextZones();
  // Elina's own activation reads this flag, so it is stored before she is switched on.
  hl::SaveStore::SetInt(FlagKey(), 1);
  if (IslandIndex == 2 && UserData::IsUnlockElina() == 0) {
    if (hl::GameObject* elina = friendElina.get()) elina->SetActive(true);
  }
}

void SeaLock::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("circleFill", circleFill);
  f.Field("priceLabel", priceLabel);
  f.Field("IslandRef", IslandRef);
  f.Field("isUnlocked", isUnlocked);
  f.Field("unlockPrice", unlockPrice);
  f.Field("isUnlockingSE", isUnlockingSE);
  f.Field("SeaLockIndex", SeaLockIndex);
}

std::string SeaLock::FlagKey() const { return "SeaZone_" + std::to_string(SeaLockIndex); }
std::string SeaLock::PriceKey() const { return "SeaZone_" + std::to_string(SeaLockIndex) + "_Price"; }

// Without a boat this returns false and Update takes no coins that frame.
bool SeaLock::PayerPosition(hl::Vec3& position) {
  BoatLink* boat = BoatLink::Find(boat_);
  if (!boat) return false;
  position = boat->component().transform().position();
  return true;
}

void SeaLock::Open() {
  if (BoatLink* boat = BoatLink::Find(boat_)) boat->FixMovingFastAfterUnlock();
  hl::SaveStore::SetInt(FlagKey(), 1);
}

}  // namespace game
