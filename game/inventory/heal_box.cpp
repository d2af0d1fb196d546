/*
 * Switches a heal box on and off for its place and scatters the box around its scene position.
 * Start records that position, and later activations reuse it.
 */
#include "game/inventory/heal_box.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace game {

void TheHealParrent::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("healBox", healBox);
}

void TheHealParrent::SetHealBoxActive(bool value) {
  if (hl::GameObject* box = healBox.get()) box->SetActive(value);
}

void TheHealBox::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("firtpos", firtpos);
  f.Field("wasStart", wasStart);
}

void TheHealBox::PlaceNear() {
  const float a = hl::Random::Range(-kSpread, kSpread);
  const float b = hl::Random::Range(-kSpread, kSpread);
  // Offsets from the recorded position rather than the current one, so repeated showings don't
  // drift away.
  transform().SetLocalPosition(firtpos + hl::Vec3{a, 0.f, b});
}

void TheHealBox::Start() {
  wasStart = true;
  firtpos = transform().localPosition();
  PlaceNear();
}

void TheHealBox::OnEnable() {
  // Until Start has run, firtpos doesn't hold the scene position.
  if (wasStart) PlaceNear();
}

}  // namespace game
