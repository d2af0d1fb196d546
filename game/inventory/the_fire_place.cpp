/*
 * Cooks raw items one at a time and drops a dish for each. Cook starts a cold fire or queues the
 * item; Update advances the progress until Finish puts out the fire, makes the dish and starts the
 * next queued item. Control hangs on isCooking, which decides whether a new item waits and whether
 * Update does anything.
 */
#include "game/foundation/audio_name.h"
#include "game/inventory/the_fire_place.h"

#include "engine/content/instantiate.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/inventory/cooked_dish.h"

namespace game {
namespace {

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void TheFirePlace::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("fillSprite", fillSprite);
  f.Field("foodBase", foodBase);
  f.Field("fruitGroup", fruitGroup);
  f.Field("particle", particle);
  f.Field("prompt", prompt);
  f.Field("CookProgress", CookProgress);
  f.Field("CookAmount", CookAmount);
  f.Field("isCooking", isCooking);
}

void TheFirePlace::SetFill(float value) const {
  hl::GameObject* bar = fillSprite.get();
  if (auto* renderer = bar ? bar->GetComponent<hl::Renderer>() : nullptr) renderer->material().SetFloat("_Cutoff", value);
}

void TheFirePlace::Cook(ItemType cookItem) {
  // The bag has already taken the item: a busy fire keeps it for later.
  if (isCooking) {
    waitingItems.push_back(cookItem);
    return;
  }
  BeginCooking(cookItem);
}

void TheFirePlace::BeginCooking(ItemType cookItem) {
  CookProgress = 0.f;
  isCooking = true;
  // Grows before the division below, so from its starting 0 the divisor is at least 1.
  CookAmount += 1.f;
  cookingItem = cookItem;
  if (GameManager* gm = GameManager::Instance()) gm->CookItemType = cookItem;
  SetShown(fruitGroup, true);
  SetShown(particle, true);
  // Emptied before it is shown, so the bar does not appear with the last cook's full value.
  SetFill(CookProgress / CookAmount);
  SetShown(fillSprite, true);
  SetShown(prompt, false);
}

void TheFirePlace::Update() {
  if (!isCooking) return;
  if (hl::GameObject* bar = fillSprite.get()) {
    const GameManager* gm = GameManager::Instance();
    if (const hl::GameObject* camera = gm ? gm->mainCamera.get() : nullptr) {
      bar->transform().LookAt(camera->transform().position());
    }
  }
  // In the third cook CookAmount is 3, so progress grows by 0.6 a second and reaches 3 after 5 s,
  // while the bar still runs from 0 to 1.
  CookProgress += hl::Time::deltaTime() * CookAmount / kCookSeconds;
  SetFill(CookProgress / CookAmount);
  if (CookProgress >= CookAmount) Finish();
}

void TheFirePlace::Finish() {
  isCooking = false;
  SetShown(fillSprite, false);
  SetShown(fruitGroup, false);
  SetShown(particle, false);
  SetShown(prompt, true);
  if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::BUBLE02, 0.f, 1.f, 1.f);
  if (hl::GameObject* base = foodBase.get()) {
    const float side = static_cast<float>(hl::Random::Range(-2, 3));
    const hl::Vec3 at = transform().position() + hl::Vec3{kDishSide, 0.f, side};
    // Beside the fire in its group, so the dish leaves with the island; the template may wait
    // hidden in the scene, the dish itself lies in view.
    if (hl::GameObject* dish = hl::Instantiate(base, at, base->transform().rotation(), transform().parent())) {
      CookedDish* made = dish->GetComponent<CookedDish>();
      if (!made) made = dish->AddComponent<CookedDish>();
      // Must be read before the queue is served below, since BeginCooking overwrites cookingItem.
      made->cookItem = cookingItem;
      dish->SetActive(true);
    }
  }
  if (!waitingItems.empty()) {
    const ItemType next = waitingItems.front();
    // The item was copied out first, because pop_front destroys the front element.
    waitingItems.pop_front();
    BeginCooking(next);
  }
}

}  // namespace game
