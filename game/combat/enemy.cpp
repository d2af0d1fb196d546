/*
 * Runs one land enemy as a small state machine. Update finds the party, moves the enemy by its
 * current state and, when the frame count divides by kDecisionFrames, lets Decide choose between
 * wandering and chasing. Blows come in through AttackedByPlayerAndFriend, which lowers HP and
 * hands over to Breaking once it falls below zero. An ordinary enemy then drops its coins and its
 * skin and waits for a delayed Revive, while a boss starts its story and stays until HideBoss
 * destroys it. The skin and its animator come and go together, and without an animator Update does
 * nothing past the story check.
 */
#include "game/combat/enemy.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/animation/delayed_destroy.h"
#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/audio/custom_vibration.h"
#include "game/audio/se_manager.h"
#include "game/combat/coin_link.h"
#include "game/flow/game_manager.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/party.h"
#include "game/foundation/tag_name.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 3> kSkins = {"CharA_FBX", "CharB_FBX", "CharC_FBX"};
// Coordinate given to a party member who is not in the scene. Squaring it overflows a float, so
// the distance comes out infinite and loses against that of anyone present.
constexpr float kFar = 1e30f;

// A vector too short to have a direction becomes zero instead of being divided by almost nothing,
// so a mover already at its goal stands still.
hl::Vec3 Normalised(hl::Vec3 v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : hl::Vec3{0.f};
}

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(name), 0.f, 1.f, 1.f);
}

hl::GameObject* SpawnAt(std::string_view path, hl::Vec3 position) {
  return hl::Instantiate(hl::Resources::Load(path), position, hl::Quat{1.f, 0.f, 0.f, 0.f});
}

void Face(hl::Transform& transform, hl::Vec3 forward) {
  if (glm::length(forward) > 1e-6f) transform.SetForward(forward);
}

}  // namespace

void Enemy::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("characterController", characterController);
  fields.Field("fillSprite", fillSprite);
  fields.Field("debugObject", debugObject);
  fields.Field("animator", animator);
  fields.Field("DefaultHP", DefaultHP);
  fields.Field("HP", HP);
  fields.Field("AttackPower", AttackPower);
  fields.Field("DefencePower", DefencePower);
  fields.Field("AttackInterval", AttackInterval);
  fields.Field("IsBOSS", IsBOSS);
  fields.Field("idleRadius", idleRadius);
  fields.Field("nextMove", nextMove);
  fields.Field("firstPoint", firstPoint);
  fields.Field("walkSpeed", walkSpeed);
  fields.Field("enemyState", enemyState);
  fields.Field("EnemyLevel", EnemyLevel);
  fields.Field("lastAnim", lastAnim);
  fields.Field("bossRagdoll", bossRagdoll);
}

// Stats and pace from the scene are overwritten here, and the place where the enemy stands becomes
// its home. As nextMove starts on that same spot, the first WalkStep finds it reached and picks a
// real wander point.
void Enemy::Start() {
  if (hl::GameObject* marker = debugObject.get()) hl::Destroy(marker);
  LoadSkin();
  firstPoint = nextMove = transform().position();
  RollPace();
  SetStats();
}

// A level 10 enemy gets 120 hit points and strikes with 11; a boss has fixed values whatever its
// level.
void Enemy::SetStats() {
  const float level = static_cast<float>(EnemyLevel);
  DefaultHP = HP = IsBOSS ? 150.f : 60.f + 6.f * level;
  AttackPower = IsBOSS ? 10.f : 5.f + 0.6f * level;
  DefencePower = IsBOSS ? 4.f : 2.f;
}

void Enemy::RollPace() {
  walkSpeed = hl::Random::Range(1.f, 2.f);
  // Counted in frames, not seconds: 20, 25, 30, 35 or 40.
  AttackInterval = 20 + 5 * hl::Random::Range(0, 5);
}

// The model hangs under the enemy's own transform and follows it. If the prefab does not load,
// both handles stay empty and Update stops at its animator check.
void Enemy::LoadSkin() {
  std::string path = "Prefabs/Skin/";
  path += IsBOSS ? std::string_view("Scarface_FBX") : kSkins[static_cast<std::size_t>(hl::Random::Range(0, 3))];
  hl::GameObject* model = hl::Instantiate(hl::Resources::Load(path), &transform());
  if (model) {
    model->transform().SetLocalScale(hl::Vec3{5.f});
    model->transform().SetLocalPosition(hl::Vec3{0.f});
  }
  skin_ = model;
  animator = model ? model->GetComponent<hl::Animator>() : nullptr;
  SetAnim("walk");
}

// Fires the trigger on a change of name alone, so callers may ask for the same animation each
// frame without restarting it.
void Enemy::SetAnim(const std::string& anim) {
  if (anim == lastAnim) return;
  lastAnim = anim;
  if (hl::Animator* controller = animator.get()) controller->SetTrigger(anim);
}

// Picks from a square around home, not a circle: with a radius of 3 a corner lies about 4.2 away.
// Measuring from firstPoint rather than from here keeps the enemy from drifting off over time.
void Enemy::ChooseWanderPoint() {
  const float rx = hl::Random::Range(-idleRadius, idleRadius);
  const float rz = hl::Random::Range(-idleRadius, idleRadius);
  nextMove = firstPoint + hl::Vec3{rx, 0.f, rz};
}

void Enemy::SetBar(float fraction) {
  if (hl::SpriteRenderer* bar = fillSprite.get()) bar->material().SetFloat("_Cutoff", fraction);
}

float Enemy::barFill() const {
  const hl::SpriteRenderer* bar = fillSprite.get();
  return bar ? bar->material().GetFloat("_Cutoff") : 0.f;
}

void Enemy::ShowBar(bool shown) {
  if (hl::SpriteRenderer* bar = fillSprite.get()) bar->gameObject().SetActive(shown);
}

void Enemy::Update() {
  GameManager* manager = GameManager::Instance();
  if (manager) {
    hl::SpriteRenderer* bar = fillSprite.get();
    hl::GameObject* camera = manager->mainCamera.get();
    if (bar && camera) bar->transform().LookAt(camera->transform().position());
  }

  hl::Vec3 hero{kFar}, edward{kFar}, elina{kFar};
  Party::PositionOf(Party::Member::Hero, hero);
  Party::PositionOf(Party::Member::Edward, edward);
  Party::PositionOf(Party::Member::Elina, elina);
  const float dt = hl::Time::deltaTime();

  // Comes before the Die check, so a beaten boss, which keeps its skin, still turns towards the
  // hero while a story shows.
  if (manager && manager->IsShowStory) {
    SetAnim("idle");
    hl::GameObject* model = skin_.get();
    if (IsBOSS && model && hero.x < kFar) {
      const hl::Vec3 f = model->transform().forward();
      // Capped at 1 so that a long frame turns the model fully and no further; a frame of 0.02 s
      // gives a blend of 0.2.
      const float c = std::min(1.f, 10.f * dt);
      Face(model->transform(), f + ((hero - transform().position()) - f) * c);
    }
    return;
  }
  if (enemyState == EState::Die || !animator) return;

  if (enemyState == EState::Attack) {
    AttackStep(hero, edward, elina, dt);
  } else if (enemyState == EState::Walk) {
    WalkStep(dt);
  }
  // Decide writes Walk or Attack without looking at the old state, so the Die return above is what
  // keeps it from waking a dead enemy. A new state takes effect on the next frame.
  if (hl::Time::frameCount() % kDecisionFrames == 0) Decide(hero, edward, elina);
}

void Enemy::AttackStep(hl::Vec3 hero, hl::Vec3 edward, hl::Vec3 elina, float dt) {
  const hl::Vec3 x = transform().position();
  const float dP = glm::length(hero - x), dE = glm::length(edward - x), dL = glm::length(elina - x);
  // Elina is the choice when neither of the others is strictly nearest. With the hero 2 away and
  // both companions absent, 2 beats infinity and the hero is taken.
  Party::Member target = Party::Member::Elina;
  hl::Vec3 t = elina;
  if (dP < dE && dP < dL) {
    target = Party::Member::Hero;
    t = hero;
  } else if (dE < dP && dE < dL) {
    target = Party::Member::Edward;
    t = edward;
  }
  // Nobody of the party is in the scene: nothing to chase.
  if (t.x >= kFar) return;

  if (hl::CharacterController* mover = characterController.get()) mover->Move(Normalised(t - x) * dt * walkSpeed);
  // The step towards the target may climb or sink, so the height is put back to 0 after the move.
  hl::Vec3 moved = transform().position();
  moved.y = 0.f;
  transform().SetPosition(moved);

  // An interval of 30 strikes on frames 30, 60, 90 and so on; the test for a positive value keeps
  // the remainder from dividing by zero. Distance is not tested here, since the Attack state
  // stands for being in reach.
  if (AttackInterval > 0 && hl::Time::frameCount() % static_cast<std::uint64_t>(AttackInterval) == 0) {
    if (IsBOSS) PlaySE(AudioName::SE_3_HITTED_BYBOSS);
    Party::Strike(target, AttackPower);
    if (hl::GameObject* model = skin_.get()) Face(model->transform(), Normalised(t - transform().position()));
    SetAnim("attack");
  }
}

void Enemy::WalkStep(float dt) {
  if (glm::length(nextMove - transform().position()) < 0.2f) ChooseWanderPoint();
  SetAnim("walk");
  const hl::Vec3 d = nextMove - transform().position();
  if (hl::CharacterController* mover = characterController.get()) mover->Move(Normalised(d) * dt * walkSpeed);
  hl::Vec3 moved = transform().position();
  moved.y = 0.f;
  transform().SetPosition(moved);

  if (hl::GameObject* model = skin_.get()) {
    hl::Transform& skinTransform = model->transform();
    const hl::Vec3 f = skinTransform.forward();
    // Eases the model towards its course at half the boss's story rate; the next line then drops
    // any pitch or roll, leaving the turn about the upright axis.
    Face(skinTransform, f + (d - f) * std::min(1.f, 5.f * dt));
    skinTransform.SetLocalEulerAngles({0.f, skinTransform.localEulerAngles().y, 0.f});
  }

  if (hl::Time::frameCount() % kDecisionFrames != 0) return;
  for (hl::Collider* collider : hl::Physics::OverlapSphere(moved, kNeighbourReach)) {
    if (!collider) continue;
    const hl::GameObject& other = collider->gameObject();
    // The name tells the enemy's own collider from a neighbour's, so just enemies with a different
    // name make it turn away. With several neighbours the last point drawn stands.
    if (other.CompareTag(TagName::ENEMY) && other.name() != gameObject().name()) ChooseWanderPoint();
  }
}

// One member closer than kChaseReach is enough to chase, and the chase ends at the first decision
// that finds nobody there.
void Enemy::Decide(hl::Vec3 hero, hl::Vec3 edward, hl::Vec3 elina) {
  const hl::Vec3 x = transform().position();
  const bool near = glm::length(hero - x) < kChaseReach || glm::length(edward - x) < kChaseReach ||
                    glm::length(elina - x) < kChaseReach;
  enemyState = near ? EState::Attack : EState::Walk;
}

void Enemy::AttackedByPlayerAndFriend(float value) {
  if (enemyState == EState::Die) return;
  SpawnAt("Prefabs/AttackEffect", transform().position());
  // A blow of 12 against a defence of 2 takes 10; one of 1 takes nothing, never heals, and still
  // shows its effect.
  HP -= std::max(value - DefencePower, 0.f);
  SetBar(HP / DefaultHP);
  // Exactly 0 is still alive: 66 hit points struck three times for 22 leave the enemy standing
  // until the next harmful blow.
  if (HP < 0.f) {
    // Set before Breaking so that further blows return at the top and one death is not paid twice.
    enemyState = EState::Die;
    Breaking();
  }
}

void Enemy::Breaking() {
  // The boss keeps its skin and gets no Revive timer; its coins wait for HideBoss.
  if (IsBOSS) {
    gameObject().SetTag(std::string(TagName::UNTAGGED));
    if (GameManager* manager = GameManager::Instance()) manager->ShowStory(StoryType::ClearBoss1, 1.f);
    return;
  }
  CustomVibration::Do(EVibrationType::Success, false);
  PlaySE(AudioName::SE_2_ENEMY_DIE);
  // Without the enemy tag, neighbours in WalkStep no longer turn away from the fallen one.
  gameObject().SetTag(std::string(TagName::UNTAGGED));
  SpawnAt("Prefabs/AttackeEffectBig", transform().position());
  GenerateCoin();
  if (hl::CharacterController* mover = characterController.get()) mover->SetEnabled(false);
  ShowBar(false);
  if (hl::Animator* controller = animator.get()) hl::Destroy(&controller->gameObject());
  // Both handles are emptied at once, so skin() reports no model until Revive loads another.
  animator.Reset();
  skin_.Reset();
  // Gives 10, 15, 20, 25 or 30 seconds.
  const float wait = 10.f + 5.f * static_cast<float>(hl::Random::Range(0, 5));
  StartRoutine(DelayExtension::DelayMethod(*this, wait, [this] { Revive(); }));
}

void Enemy::GenerateCoin() {
  // Wide arithmetic and a ceiling: a damaged level must not overflow or stall the frame.
  const long long pay = 10LL * EnemyLevel + 40;
  // One coin for each 5 of pay: level 1 pays 50 and drops 10 coins. Pay below 5, from a negative
  // level, drops none.
  long long count = pay < 5 ? 0 : pay / 5;
  if (count > kMostCoins) {
    hl::Debug::LogWarning(gameObject().path() + ": level " + std::to_string(EnemyLevel) + " would drop " +
                          std::to_string(count) + " coins; it drops " + std::to_string(kMostCoins));
    count = kMostCoins;
  }
  const hl::Vec3 x = transform().position();
  // Gathered over the loop so that a faulty prefab is reported once, not once per coin.
  bool unpaid = false;
  for (int i = 0; i < static_cast<int>(count); ++i) {
    const float a = hl::Random::Range(-1.f, 1.f);
    const float b = hl::Random::Range(0.f, 2.f);
    const float c = hl::Random::Range(-1.f, 1.f);
    hl::GameObject* coin = SpawnAt("Prefabs/Coin3D", x + hl::Vec3{a, b, c});
    if (!coin) continue;
    if (CoinLink* link = coin->GetComponent<CoinLink>()) {
      // The first coin gets 0.5 and the tenth 1.4, so they are staggered; the second and fifth
      // carry the flag.
      link->ShowAndCollectPlayer(0.5f + 0.1f * static_cast<float>(i), i == 1 || i == 4);
    } else {
      unpaid = true;
    }
  }
  if (unpaid) hl::Debug::LogWarning("Prefabs/Coin3D carries no coin behaviour: the dropped coins pay nothing");
}

// Undoes Breaking for an ordinary enemy. DefaultHP stays as SetStats last wrote it, and the bar is
// a fraction of that. The skin is drawn anew, so the enemy may return with another look.
void Enemy::Revive() {
  gameObject().SetTag(std::string(TagName::ENEMY));
  const float level = static_cast<float>(EnemyLevel);
  HP = 60.f + 6.f * level;
  AttackPower = 5.f + 0.6f * level;
  DefencePower = 2.f;
  transform().SetPosition(firstPoint);
  RollPace();
  if (hl::CharacterController* mover = characterController.get()) mover->SetEnabled(true);
  enemyState = EState::Walk;
  ChooseWanderPoint();
  SetBar(HP / DefaultHP);
  ShowBar(true);
  LoadSkin();
}

// Leaves the state alone, so an enemy that is down stays down and its pending Revive still runs.
void Enemy::ResetHP() {
  SetStats();
  RollPace();
  SetBar(HP / DefaultHP);
  // A fallen enemy keeps its bar hidden until it revives.
  ShowBar(enemyState != EState::Die);
}

void Enemy::HideBoss() {
  CustomVibration::Do(EVibrationType::Success, false);
  const hl::Vec3 x = transform().position();
  SpawnAt("Prefabs/AttackeEffectBig", x);
  hl::GameObject* ragdoll = SpawnAt("Prefabs/Skin/Scarface_FBX_ragdoll", x);
  if (ragdoll) {
    ragdoll->transform().SetLocalScale(hl::Vec3{10.f});
    // The boss goes at once; the ragdoll's removal outlives it.
    hl::Destroy(ragdoll, 5.f);
  }
  bossRagdoll = ragdoll;
  // Coins are placed around the boss's own transform, so they must drop before the object is
  // destroyed below.
  GenerateCoin();
  PlaySE(AudioName::SE_4_BOSS_DIE);
  hl::Destroy(&gameObject());
}

}  // namespace game
