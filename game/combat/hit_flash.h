#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace game {

// A struck fighter or ship lights up for a moment: whenever its hit-point bar falls, every
// solid part of its look (its skin included, wherever that was loaded from) turns pale for a
// few frames and then takes its own colours back. It only watches the bar, so whatever lands
// the blow (a cutlass, a boss's swing, a rocket) shows the same way on enemies and the party.
class HitFlash : public hl::Component {
 public:
  // Long enough to be seen at a glance, short enough that a flurry of blows reads as flashes.
  static constexpr float kFlashSeconds = 0.12f;
  // How far each colour goes towards white.
  static constexpr float kWhiten = 0.65f;

  // Scene value: the bar whose "_Cutoff" holds the hit points left.
  hl::Handle<hl::SpriteRenderer> bar;

  bool flashing() const { return !kept_.empty(); }

  // A part written with its colour taken `amount` of the way towards white; a part without a
  // colour is white already and comes back as it was.
  static std::string Whitened(const std::string& part, float amount);

  void Fields(hl::FieldVisitor& fields) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Begin();
  void End();

  struct Kept {
    hl::Handle<hl::MeshRenderer> renderer;
    std::vector<std::string> parts;
  };
  std::vector<Kept> kept_;
  float lastFill_ = -1.f;
  float left_ = 0.f;
};

}  // namespace game
