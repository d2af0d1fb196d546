/*
 * Keeps the coin label in step with the stored amount and animates gains. The subscription lasts
 * from enable to disable and redraws on each change; UpdateCoin stores the full total at once, so
 * the count-up is only for show.
 */
#include "game/progression/coin_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/audio/custom_vibration.h"
#include "game/foundation/define.h"
#include "game/foundation/e_vibration_type.h"
#include "game/foundation/user_data.h"
#include "game/progression/coin_wallet.h"

namespace game {

namespace {

void Show(const hl::Handle<hl::UiLabel>& label, int coins) {
  if (hl::UiLabel* text = label.get()) text->SetText(Define::ConvertCoinView(coins, 2));
}

}  // namespace

void CoinManager::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("CoinText", CoinText);
  fields.Field("CoinIcon", CoinIcon);
}

void CoinManager::OnEnable() {
  coins_ = UserData::OnUpdateCoin().Subscribe([this](int) { Refresh(); });
  // Catches up with changes made while the counter was off and not subscribed.
  Refresh();
}

void CoinManager::OnDisable() {
  coins_.Reset();
}

void CoinManager::Refresh() { Show(CoinText, UserData::Coins()); }

void CoinManager::ShowCoin(bool show) {
  if (hl::UiLabel* text = CoinText.get()) text->SetEnabled(show);
  if (hl::UiSprite* icon = CoinIcon.get()) icon->SetEnabled(show);
}

void CoinManager::UpdateCoin(int value) {
  const int start = UserData::Coins();
  const int total = CoinWallet::Sum(start, value);
  StartRoutine(CountUp(start, total, kCountUpSeconds));
  UserData::SetCoins(total);
}

hl::Routine CoinManager::CountUp(int from, int to, float duration) {
  const float rate = 1.f / duration;
  float progress = 0.f;
  for (;;) {
    progress += rate * hl::Time::deltaTime();
    // From 100 to 110 at progress 0.25 this gives 102.5, shown as 103; for a gain the cap keeps a
    // long last frame from showing more than the total. The difference is taken in double, where
    // it cannot overflow int.
    const double reached = from + (static_cast<double>(to) - from) * progress;
    Show(CoinText, static_cast<int>(std::lround(std::min(reached, static_cast<double>(to)))));
    CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek, false);
    co_await hl::NextFrame{};
    if (progress >= 1.f) break;
  }
}

}  // namespace game
