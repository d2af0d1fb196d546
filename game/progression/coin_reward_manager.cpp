/*
 * Turns a reward into a burst of coin icons that fly to the counter, then credits it. ShowReward
 * makes and scatters the icons and works out the target and timing; its routine sends them off,
 * pays when the first one lands, and after a last wait destroys the icons and reports the end. The
 * routine reads CoinList, TargetConvertedPosition and delayToFinished_, so these are filled before
 * it starts.
 */
#include "game/progression/coin_reward_manager.h"

#include "engine/content/instantiate.h"
#include "engine/core/random.h"
#include "engine/log/debug.h"
#include "engine/tween/tween.h"
#include "game/audio/custom_vibration.h"
#include "game/foundation/e_vibration_type.h"
#include "game/progression/coin_wallet.h"

namespace game {

namespace {

// Icons stand in front of the interface while they fly.
constexpr float kIconDepth = -300.f;

}  // namespace

void CoinRewardManager::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("BaseCoin", BaseCoin);
  fields.Field("Target", Target);
  fields.Field("coinManager", coinManager);
  fields.Field("CoinList", CoinList);
  fields.Field("MoveUpDuration", MoveUpDuration);
  fields.Field("TargetConvertedPosition", TargetConvertedPosition);
  fields.Field("DelayToFinished", delayToFinished_);
}

int CoinRewardManager::IconCount(int value) {
  // Highest step first, so the first match decides: 750 coins miss 1000, pass 500 and give 40
  // icons.
  if (value >= 2000) return 60;
  if (value >= 1000) return 50;
  if (value >= 500) return 40;
  if (value >= 100) return 30;
  if (value >= 50) return 20;
  if (value >= 20) return 10;
  return value > 0 ? value : 0;
}

void CoinRewardManager::ShowReward(int value, hl::Vec3 startPosition, float radius) {
  if (value <= 0) return;
  hl::GameObject* base = BaseCoin.get();
  if (!base) {
    hl::Debug::LogError(gameObject().path() + ": no coin icon to copy; the reward is credited without a burst");
  }
  const int count = IconCount(value);
  const hl::Vec3 scale = base ? base->transform().localScale() : hl::Vec3{1.f};
  for (int i = 0; base && i < count; ++i) {
    hl::GameObject* coin = hl::Instantiate(base, &transform());
    if (!coin) continue;
    hl::Transform& t = coin->transform();
    t.SetLocalScale(hl::Vec3{0.f});
    t.SetLocalPosition({startPosition.x, startPosition.y, kIconDepth});
    t.SetLocalEulerAngles({0.f, 0.f, hl::Random::Range(-60.f, 60.f)});
    coin->SetActive(true);
    hl::Tween::Scale(t, scale, 0.1f);
    // Both offsets are drawn on their own, so a radius of 100 scatters icons over a square 200
    // units wide, not a circle.
    const float a = hl::Random::Range(-radius, radius);
    const float b = hl::Random::Range(-radius, radius);
    hl::Tween::LocalMove(t, {startPosition.x + a, startPosition.y + b, kIconDepth}, hl::Random::Range(0.15f, 0.3f));
    CoinList.push_back(coin);
  }
  delayToFinished_ = MoveUpDuration + 0.5f + 0.4f + 0.2f;
  CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek, false);
  // Where the counter's icon stands in this container's own space.
  if (const hl::GameObject* target = Target.get()) {
    TargetConvertedPosition = transform().InverseTransformPoint(target->transform().position());
  }
  StartRoutine(Collect(value, count, 1.f));
}

hl::Routine CoinRewardManager::Collect(int value, int count, float firstWait) {
  co_await hl::WaitForSeconds{firstWait};
  float first = 0.f;
  // A failed copy adds nothing to the list, so it may be shorter than count, and the smaller
  // number keeps the index in range.
  const int flying = count < static_cast<int>(CoinList.size()) ? count : static_cast<int>(CoinList.size());
  for (int i = 0; i < flying; ++i) {
    const float duration = hl::Random::Range(0.2f, 0.4f);
    if (i == 0) first = duration;
    hl::GameObject* coin = CoinList[static_cast<std::size_t>(i)].get();
    if (!coin) continue;
    // Starts are spread evenly over MoveUpDuration: with 0.6 s and 30 icons, icon 15 leaves after
    // 0.3 s.
    const float delay = MoveUpDuration * static_cast<float>(i) / static_cast<float>(count);
    hl::Tween::LocalMove(coin->transform(), TargetConvertedPosition, duration).SetDelay(delay);
    hl::Tween::Scale(coin->transform(), 0.f, duration).SetDelay(delay);
  }
  // Icon 0 has no delay, so its flight time is when the first coin lands; with no icons it is 0
  // and payment follows directly.
  co_await hl::WaitForSeconds{first};
  if (CoinManager* counter = coinManager.get()) {
    counter->UpdateCoin(value);
  } else {
    // The reward still reaches the wallet, only without the count-up.
    hl::Debug::LogError(gameObject().path() + ": no coin counter; " + std::to_string(value) + " coins go to the wallet directly");
    CoinWallet::Add(value);
  }
  // Takes off the time already waited: with a MoveUpDuration of 1 s the total is 2.1 s, so a first
  // flight of 0.3 s leaves 2.1 - 1 - 0.3 = 0.8 s.
  co_await hl::WaitForSeconds{delayToFinished_ - firstWait - first};
  for (const hl::Handle<hl::GameObject>& coin : CoinList) {
    if (hl::GameObject* object = coin.get()) hl::Destroy(object);
  }
  CoinList.clear();
  OnCoinRewardFinished.Invoke();
}

}  // namespace game
