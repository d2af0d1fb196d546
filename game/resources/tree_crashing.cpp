/*
 * Breaks trees apart piece by piece. CopyBreakableTree clones one of the game manager's trees
 * under the tree being hit; CallCrashIndex then throws off the CrashGroup pieces for a stage and
 * starts a shake, which Update plays out and ends at firstPos. Tree uses the same copy, with
 * SwingAmount as the stage.
 */
#include "game/resources/tree_crashing.h"

#include <algorithm>
#include <string>

#include "engine/animation/delayed_destroy.h"
#include "engine/content/instantiate.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/flow/game_manager.h"

namespace game {

TreeCrashing* CopyBreakableTree(int index, hl::Transform& parent) {
  GameManager* manager = GameManager::Instance();
  if (!manager) return nullptr;
  const auto& list = manager->treeCrashingBaseList;
  // The sign is tested before the cast, which would turn a negative index into a huge one. A bad
  // index and an empty entry both end as null and are logged below.
  hl::GameObject* base = index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get() : nullptr;
  if (!base) {
    hl::Debug::LogError(parent.gameObject().path() + ": no breakable tree at index " + std::to_string(index));
    return nullptr;
  }
  hl::GameObject* copy = hl::Instantiate(base, &parent);
  if (!copy) return nullptr;
  // Makes the copy visible even when its base is kept inactive.
  copy->SetActive(true);
  copy->transform().SetLocalScale(hl::Vec3{1.f});
  copy->transform().SetLocalPosition(hl::Vec3{0.f});
  TreeCrashing* crashing = copy->GetComponent<TreeCrashing>();
  if (!crashing) hl::Debug::LogError(base->path() + " is no breakable tree");
  return crashing;
}

void TreeCrashing::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("CrashGroup", CrashGroup);
  fields.Field("firstPos", firstPos);
  fields.Field("shakeTimeRemaining", shakeTimeRemaining);
  fields.Field("shakePower", shakePower);
  fields.Field("shakeFadeTime", shakeFadeTime);
}

// Update returns the object to this world position whenever no shake is running, so a move made by
// other code would not last.
void TreeCrashing::Start() { firstPos = transform().position(); }

void TreeCrashing::CallCrashIndex(int sAmount) {
  // Stages 3, 2 and 1 give last 0, 1 and 2; any other value gives 3. The loop starts at entry 0
  // each time, so a skipped stage still drops its pieces.
  const int last = sAmount >= 1 && sAmount <= 3 ? 3 - sAmount : 3;
  for (int i = 0; i <= last && static_cast<std::size_t>(i) < CrashGroup.size(); ++i) {
    if (hl::GameObject* piece = CrashGroup[static_cast<std::size_t>(i)].get()) Break(*piece);
  }
  // At 0.5 per second over 0.25 s the power drops by 0.125, reaching zero just as the time runs
  // out.
  shakeFadeTime = 0.5f;
  shakeTimeRemaining = 0.25f;
  shakePower = 0.125f;
}

void TreeCrashing::Break(hl::GameObject& piece) {
  // Detached so that the tree's shaking, and its later destruction, don't take the piece along.
  piece.transform().SetParent(nullptr, true);
  for (hl::Rigidbody* body : piece.GetComponentsInChildren<hl::Rigidbody>(true)) {
    // CallCrashIndex passes earlier pieces in again; their bodies are no longer kinematic and must
    // not be thrown twice.
    if (!body->isKinematic()) continue;
    body->SetIsKinematic(false);
    const float mass = body->mass();
    // Gives -300, -100, 100 or 300 and never 0, so there is a sideways push and a turn on both
    // axes each time.
    const auto spin = [] { return 200.f * static_cast<float>(hl::Random::Range(0, 4)) - 300.f; };
    const float a = spin(), b = spin();
    body->AddTorque(mass * hl::Vec3{a, 0.f, b});
    const float c = spin(), e = spin();
    body->AddForce(mass * hl::Vec3{c, 300.f, e});
  }
  hl::Destroy(&piece, kPieceSeconds);
}

void TreeCrashing::ShartShake(float lenght, float power) {
  shakeTimeRemaining = lenght;
  shakePower = power;
  // Chosen so that the power fades out over lenght: power 0.2 over 0.5 s loses 0.4 per second. The
  // test avoids dividing by zero; with a lenght of 0 Update runs no shake.
  shakeFadeTime = lenght != 0.f ? power / lenght : 0.f;
}

void TreeCrashing::Update() {
  if (shakeTimeRemaining > 0.f) {
    const float dt = hl::Time::deltaTime();
    shakeTimeRemaining -= dt;
    const float r = hl::Random::Range(-1.f, 1.f);
    const float q = hl::Random::Range(-1.f, 1.f);
    // Offsets add up from frame to frame, so the tree wanders a little on x and z until the first
    // frame after the shake puts it back.
    transform().SetPosition(transform().position() + hl::Vec3{r * shakePower, 0.f, q * shakePower});
    shakePower = std::max(0.f, shakePower - shakeFadeTime * dt);
  } else {
    transform().SetPosition(firstPos);
  }
}

void Tree::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("child", child);
  fields.Field("TreeIndex", TreeIndex);
  fields.Field("SwingAmount", SwingAmount);
  fields.Field("treeCrashing", treeCrashing);
}

void Tree::Start() { child = gameObject().GetComponentInChildren<hl::MeshRenderer>(true); }

void Tree::UpdateSize(int idx) {
  TreeIndex = SwingAmount = idx;
  transform().SetLocalScale(hl::Vec3{0.f});
  // Index 3 gives 0.8 and index 0 gives 0.5; index 1 is held at 0.5 too, where the formula would
  // give 0.6.
  const float k = idx == 1 ? 0.5f : 0.5f + 0.1f * static_cast<float>(TreeIndex);
  const float duration = hl::Random::Range(0.25f, 0.5f);
  const float delay = hl::Random::Range(0.f, 0.75f);
  hl::Tween::Scale(transform(), k, duration).SetDelay(delay);
}

void Tree::Crashing() {
  // Made on the first call and reused after that. SwingAmount is not changed here, so repeated
  // calls ask for the same stage unless it is set in between.
  if (!treeCrashing) treeCrashing = CopyBreakableTree(TreeIndex, transform());
  if (hl::MeshRenderer* model = child.get()) model->gameObject().SetActive(false);
  if (TreeCrashing* crashing = treeCrashing.get()) crashing->CallCrashIndex(SwingAmount);
}

}  // namespace game
