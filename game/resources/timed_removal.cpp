/*
 * Reads seconds once, at Start, to schedule its object's destruction, so the field must be set
 * before then.
 */
#include "game/resources/timed_removal.h"

#include "engine/animation/delayed_destroy.h"
#include "engine/core/game_object.h"

namespace game {

void TimedRemoval::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("seconds", seconds);
}

void TimedRemoval::Start() { hl::Destroy(&gameObject(), seconds); }

}  // namespace game
