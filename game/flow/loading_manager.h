#pragma once

#include <span>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_elements.h"

namespace game {

// The cover over the game scene at every launch: the logo, then the text prologue with its
// own music, then the hand-over to the game manager. A tap on the skip button hands over at
// once. The object removes itself when it is done.
class LoadingManager : public hl::Component, public hl::UiMessageHandler {
 public:
  static constexpr float kLogoSeconds = 2.1f;
  static constexpr float kPrologueSeconds = 50.f;

  // Scene references.
  hl::Handle<hl::GameObject> Loading;
  hl::Handle<hl::GameObject> Prologue;
  hl::Handle<hl::GameObject> PrologueTextEN;
  hl::Handle<hl::GameObject> PrologueTextJP;
  hl::Handle<hl::GameObject> OfflineReward;
  hl::Handle<hl::UiSprite> loadingIcon;

  // A cover is on screen: nothing else may lift the freeze it holds.
  static bool IsCovering() { return covering_ > 0; }

  void Start() override;
  void OnDestroy() override;
  void OnButtonSkipClicked();
  // Unfreezes the world and starts the story or music the saved progress calls for.
  void GoToGame();

  std::span<const Message> UiMessages() const override;
  void Fields(hl::FieldVisitor& fields) override;

 private:
  hl::Routine Sequence();
  void Finish();

  bool finished_ = false;
  bool started_ = false;
  static inline int covering_ = 0;
};

}  // namespace game
