/*
 * Harvests a tomato or corn plant in one go and grows it back. ThuHoach admits one harvest at a
 * time through isWaiting and leaves the timing to DelayThuHoach. There the hanging fruit shrinks
 * to nothing while copies made from fruitPreload jump off in its place.
 */
#include "game/foundation/audio_name.h"
#include "game/resources/the_tree.h"

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "game/resources/node_support.h"

namespace game {

void TheTree::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("FruitList", FruitList);
  fields.Field("IsTomato", IsTomato);
  fields.Field("isWaiting", isWaiting);
  fields.Field("initScale", initScale);
  fields.Field("IsPlayerFocus", IsPlayerFocus);
  fields.Field("IsEdwardFocus", IsEdwardFocus);
}

void TheTree::Start() {
  // Must be read before a harvest, which sets the fruit's scale to zero.
  initScale = node_support::InitialScale(FruitList, gameObject());
  fruitPreload = hl::Resources::Load(IsTomato ? "Prefabs/ThanhPham/Tomato" : "Prefabs/ThanhPham/Corn");
}

void TheTree::ThuHoach() {
  if (isWaiting) return;
  // Set before the routine's first wait, so a second call within that second starts nothing.
  isWaiting = true;
  StartRoutine(DelayThuHoach());
}

hl::Routine TheTree::DelayThuHoach() {
  co_await hl::WaitForSeconds{1.f};
  node_support::PlaySE(AudioName::SE_TOMATOCORN);
  for (const hl::Handle<hl::GameObject>& entry : FruitList) {
    hl::GameObject* fruit = entry.get();
    if (!fruit) continue;
    fruit->transform().SetLocalScale(hl::Vec3{0.f});
    const hl::Vec3 at = fruit->transform().position();
    hl::GameObject* copy = hl::Instantiate(fruitPreload);
    // The fruit is already hidden by now, so a failed copy costs its product but not the regrowth.
    if (!copy) continue;
    copy->transform().SetPosition(at);
    const float a = hl::Random::Range(-1.f, 1.f);
    const float b = hl::Random::Range(-1.f, 1.f);
    const float c = hl::Random::Range(-1.f, 1.f);
    const int jumps = hl::Random::Range(1, 3);
    const float duration = hl::Random::Range(0.5f, 0.7f);
    hl::Tween::Jump(copy->transform(), at + hl::Vec3{a, b, c}, 1.f, jumps, duration).SetSnapping(false);
  }
  co_await hl::WaitForSeconds{9.f};
  node_support::Regrow(FruitList, initScale);
  // Matches the one-second growth tween; the plant is free again 1 + 9 + 1 = 11 s after the
  // request.
  co_await hl::WaitForSeconds{1.f};
  isWaiting = false;
  IsPlayerFocus = false;
  IsEdwardFocus = false;
}

}  // namespace game
