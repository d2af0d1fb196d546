/*
 * Takes an anchored enemy ship through being hit, sinking and rising again. While it floats,
 * Update holds the body at its anchorage height and turns the bar to the camera.
 * ShowAttackedEffect counts each hit down and calls Breaking, which sets wasDie and starts two
 * timers side by side: one hides the sunk model, the later one calls Revive. A cleared first
 * island overrides this cycle, as both Start and Update then switch the object off.
 */
#include "game/combat/enemy_ship.h"

#include <string>
#include <string_view>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/tween/tween.h"
#include "game/audio/custom_vibration.h"
#include "game/audio/se_manager.h"
#include "game/combat/afloat.h"
#include "game/combat/coin_link.h"
#include "game/flow/game_manager.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/scene_references.h"
#include "game/foundation/tag_name.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(name, 0.f, 1.f, 1.f);
}

hl::GameObject* SpawnAt(std::string_view path, hl::Vec3 position) {
  return hl::Instantiate(hl::Resources::Load(path), position, hl::Quat{1.f, 0.f, 0.f, 0.f});
}

}  // namespace

void EnemyBoat::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("fillSprite", fillSprite);
  fields.Field("child", child);
  fields.Field("rig", rig);
  fields.Field("HP", HP);
  fields.Field("wasDie", wasDie);
  fields.Field("firstPos", firstPos);
}

void EnemyBoat::Start() {
  LogMissingReferences(*this, {{"fillSprite", bool(fillSprite)}, {"child", bool(child)}, {"rig", bool(rig)}});
  // Taken once, before anything moves the ship: its height is what Update holds her to, and the
  // whole point is where Revive puts her back.
  firstPos = transform().position();
  if (UserData::IsClearFirstIsland() != 0) gameObject().SetActive(false);
}

void EnemyBoat::Update() {
  // Asked on each update and not just in Start, because the island can be cleared while the ship
  // is already in the scene.
  if (UserData::IsClearFirstIsland() != 0) {
    gameObject().SetActive(false);
    return;
  }
  // A wreck must not be held at the surface, or that would work against the sinking tween.
  if (wasDie) return;
  if (hl::Rigidbody* body = rig.get()) HoldAfloat(*body, firstPos.y);
  hl::SpriteRenderer* bar = fillSprite.get();
  GameManager* manager = bar ? GameManager::Instance() : nullptr;
  if (const hl::GameObject* camera = manager ? manager->mainCamera.get() : nullptr) {
    bar->transform().LookAt(camera->transform().position());
  }
}

void EnemyBoat::SetBar(float fill) {
  if (hl::SpriteRenderer* bar = fillSprite.get()) bar->material().SetFloat("_Cutoff", fill);
}

void EnemyBoat::ShowBar(bool shown) {
  if (hl::SpriteRenderer* bar = fillSprite.get()) bar->gameObject().SetActive(shown);
}

void EnemyBoat::ShowAttackedEffect(hl::Vec3 pos) {
  PlaySE(hl::Random::Range(0, 100) <= 50 ? AudioName::SKILL_BOMB : AudioName::ETFX_EXPLOSION_ROCKET);
  CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek, false);
  SpawnAt("Prefabs/AttackEffect", pos);
  // At 5 a hit, the twelfth brings 60 down to 0 and empties the bar; the thirteenth gives -5 and
  // sinks her.
  HP -= kDamagePerRocket;
  SetBar(static_cast<float>(HP) / static_cast<float>(kFullHP));
  // At exactly 0 the ship still floats: only the next hit sinks it.
  if (HP < 0) Breaking();
}

void EnemyBoat::Breaking() {
  wasDie = true;
  // The hero's ship picks its targets by the enemy boat tag, so a wreck draws no more fire until
  // Revive restores it.
  gameObject().SetTag(std::string(TagName::UNTAGGED));
  const hl::Vec3 at = transform().position();
  SpawnAt("Prefabs/AttackeEffectBig", at);
  hl::Tween::Move(transform(), at + hl::Vec3{0.f, -10.f, 0.f}, kSinkTime);
  PlaySE(AudioName::ETFX_EXPLOSION_NUKE);
  CustomVibration::Do(EVibrationType::Success, false);
  GenerateCoin();
  ShowBar(false);
  // Takes the body out of the physics so that the tween alone carries the wreck down.
  if (hl::Rigidbody* body = rig.get()) body->SetIsKinematic(true);

  StartRoutine(DelayExtension::DelayMethod(*this, kSinkTime, [this] {
    if (hl::GameObject* model = child.get()) model->SetActive(false);
  }));
  // Gives 10, 14, 18 or 22 seconds from the killing hit, so the model's hiding at 2 seconds has
  // long run when Revive shows it again.
  const float wait = 10.f + 4.f * static_cast<float>(hl::Random::Range(0, 4));
  StartRoutine(DelayExtension::DelayMethod(*this, wait, [this] { Revive(); }));
}

void EnemyBoat::GenerateCoin() {
  const hl::Vec3 at = transform().position();
  bool unpaid = false;
  for (int j = 0; j < kCoinsDropped; ++j) {
    const float a = hl::Random::Range(-1.f, 1.f);
    const float b = hl::Random::Range(0.f, 2.f);
    const float c = hl::Random::Range(-1.f, 1.f);
    hl::GameObject* coin = SpawnAt("Prefabs/Coin3D", at + hl::Vec3{a, b, c});
    if (!coin) continue;
    if (CoinLink* paying = coin->GetComponent<CoinLink>()) {
      // The number passed climbs from 1.0 for the first coin to 1.9 for the tenth; the second and
      // fifth carry the flag.
      paying->ShowAndCollectBoat(1.f + 0.1f * static_cast<float>(j), j == 1 || j == 4);
    } else {
      unpaid = true;
    }
  }
  if (unpaid) hl::Debug::LogWarning("Prefabs/Coin3D carries no coin behaviour: the sunk ship's coins pay nothing");
}

void EnemyBoat::Revive() {
  if (hl::GameObject* model = child.get()) model->SetActive(true);
  wasDie = false;
  gameObject().SetTag(std::string(TagName::ENEMY_BOAT));
  HP = kFullHP;
  SetBar(1.f);
  ShowBar(true);
  if (hl::Rigidbody* body = rig.get()) {
    // The body goes back to the physics with no speed left over, then the ship returns from ten
    // units down to her anchorage.
    body->SetIsKinematic(false);
    body->SetVelocity(hl::Vec3{0.f});
  }
  transform().SetPosition(firstPos);
}

}  // namespace game
