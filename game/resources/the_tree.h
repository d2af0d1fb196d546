#pragma once

#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

// A tomato or corn plant: one harvest takes every fruit on it, which regrows 10 s later.
class TheTree : public hl::Component {
 public:
  std::vector<hl::Handle<hl::GameObject>> FruitList;
  bool IsTomato = false;
  // From an accepted harvest until the plant has regrown.
  bool isWaiting = false;
  hl::Vec3 initScale{0.f};
  hl::Template fruitPreload;
  // Who is harvesting it; companions looking for a plant pass one that is taken.
  bool IsPlayerFocus = false;
  bool IsEdwardFocus = false;

  // Dropped while the plant is waiting.
  void ThuHoach();

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 private:
  hl::Routine DelayThuHoach();
};

}  // namespace game
