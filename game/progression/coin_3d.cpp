/*
 * Makes a dropped coin grow in, spin, fly to a target and pay. Start sets up the look, while
 * either Show call starts the same routine, which waits, reads the target, flies, credits the
 * wallet and removes the coin.
 */
#include "game/foundation/audio_name.h"
#include "game/progression/coin_3d.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "game/audio/se_manager.h"
#include "game/combat/boat_link.h"
#include "game/foundation/party.h"
#include "game/progression/coin_wallet.h"

namespace game {

void Coin3D::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("tweenRotation", tweenRotation);
}

void Coin3D::Start() {
  transform().SetLocalScale(hl::Vec3{0.f});
  hl::Tween::Scale(transform(), 0.4f, 0.2f);
  if (hl::UiTweenRotation* spin = tweenRotation.get()) {
    // A roll above 50 replaces the template's turn with one from 0 to -360 degrees about y, so
    // coins need not all spin the same way.
    if (hl::Random::Range(0, 100) > 50) {
      spin->from = hl::Vec3{0.f};
      spin->to = hl::Vec3{0.f, -360.f, 0.f};
    }
    spin->SetDuration(static_cast<float>(hl::Random::Range(1, 5)));
  }
}

void Coin3D::ShowAndCollectPlayer(float delay, bool playSE) { StartRoutine(Collect(delay, playSE, false)); }

void Coin3D::ShowAndCollectBoat(float delay, bool playSE) { StartRoutine(Collect(delay, playSE, true)); }

hl::Routine Coin3D::Collect(float delay, bool playSE, bool toBoat) {
  co_await hl::WaitForSeconds{delay};
  // The target is read once: the coin flies to where the hero or ship is now.
  hl::Vec3 target;
  bool found = false;
  if (toBoat) {
    hl::Handle<hl::Component> none;
    if (BoatLink* boat = BoatLink::Find(none)) {
      target = boat->component().transform().position();
      found = true;
    }
  } else {
    found = Party::PositionOf(Party::Member::Hero, target);
  }
  // Without a target the coin stays where it is, but the wait and the payment below still happen.
  // The aim lies 1 unit above the target's position.
  if (found) hl::Tween::Move(transform(), target + hl::Vec3{0.f, 1.f, 0.f}, kFlightSeconds).SetSnapping(false);
  co_await hl::WaitForSeconds{kFlightSeconds};
  CoinWallet::Add(kValue);
  if (playSE) {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_GETCASH, 0.f, 1.f, 1.f);
  }
  hl::Destroy(&gameObject());
}

}  // namespace game
