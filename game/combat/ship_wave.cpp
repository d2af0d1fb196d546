/*
 * Swings a model between its starting local position and that position plus the offset, through
 * one endless tween that Pause and Play hold and release.
 */
#include "game/combat/ship_wave.h"

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace game {

void ShipWave::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("offset", offset);
  fields.Field("duration", duration);
}

void ShipWave::Start() {
  hl::Transform& model = transform();
  // Offset and duration are read once here, so later changes to them do not alter the running
  // swing.
  bobbing_ = hl::Tween::LocalMove(model, model.localPosition() + offset, duration)
                 .SetEase(hl::Ease::InOutSine)
                 .SetLoops(-1, hl::LoopType::Yoyo);
}

void ShipWave::Pause() { bobbing_.Pause(); }

void ShipWave::Play() { bobbing_.Play(); }

}  // namespace game
