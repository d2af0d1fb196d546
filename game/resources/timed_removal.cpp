#include "game/resources/timed_removal.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

namespace {

hl::Routine RemoveLater(hl::GameObject& object, float seconds) {
  co_await hl::WaitForSeconds{seconds};
  hl::Destroy(&object);
}

}  // namespace

void TimedRemoval::Schedule(hl::GameObject& object, float seconds) {
  if (object.GetComponent<TimedRemoval>()) return;
  TimedRemoval* removal = object.AddComponent<TimedRemoval>();
  removal->seconds = seconds;
  // An object that is not active cannot run routines: its removal starts when it wakes.
  if (object.activeInHierarchy()) removal->Begin();
}

void TimedRemoval::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("seconds", seconds);
}

void TimedRemoval::Start() {
  if (!begun_) Begin();
}

void TimedRemoval::Begin() {
  begun_ = true;
  StartRoutine(RemoveLater(gameObject(), seconds));
}

}  // namespace game
