#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/foundation/item_type.h"
#include "game/foundation/singleton_component.h"
#include "game/foundation/story_type.h"

namespace game {

class CameraRig;

// The story player implements this on the object the game manager holds as `storyManager`.
class StoryPlayerLink {
 public:
  virtual ~StoryPlayerLink() = default;
  virtual void ShowStory(StoryType storyType) = 0;
};

// A heal-box holder implements this; the game manager shows one holder's box at a time.
class HealBoxHolderLink {
 public:
  virtual ~HealBoxHolderLink() = default;
  virtual void SetHealBoxActive(bool active) = 0;
};

// The central state of a play-through: sea or island mode, the world-freezing flag, the
// story progress, the heal-box rotation and the food event every character listens to.
class GameManager : public SingletonComponent<GameManager> {
 public:
  // Seconds of game time between heal-box checks.
  static constexpr float kHealBoxCheckDelay = 10.f;

  // While true the characters, enemies, ship and locks skip their per-frame work.
  bool IsShowStory = false;
  hl::Event<ItemType> OnUseFood;
  // The raw item on the fireplace; a cooked dish heals by it.
  ItemType CookItemType = ItemType::Tomato;

  // Scene references.
  hl::Handle<hl::GameObject> water;
  // The game camera: health bars turn to face it.
  hl::Handle<hl::GameObject> mainCamera;
  hl::Handle<hl::GameObject> IslandGroup;
  hl::Handle<hl::GameObject> SeaGroup;
  hl::Handle<CameraRig> cameraFollow;
  hl::Handle<hl::GameObject> storyManager;
  hl::Handle<hl::GameObject> clearFlag;
  // Breakable-tree models that the wood trees copy.
  std::vector<hl::Handle<hl::GameObject>> treeCrashingBaseList;
  hl::Handle<hl::GameObject> ButtonUpgrade;
  hl::Handle<hl::GameObject> ButtonBag;
  std::vector<hl::Handle<hl::GameObject>> HealBoxList;
  hl::Handle<hl::GameObject> CommingSoon;
  hl::Handle<hl::GameObject> ClearEffect;
  hl::Handle<hl::GameObject> Boss;

  // Freezes the world and shows that story after `delay` seconds of game time; dropped while
  // the world is already frozen.
  void ShowStory(StoryType storyType, float delay);
  // The story player's last page: unfreezes and advances the story progress.
  void CloseStory();
  void SwitchToIslandMode();
  void ClearFirstIsland();
  void ShowComingSoon();
  void CheckShowHealBox();
  void InvokeUseFood(ItemType itemType);

  // The story last handed to the story player, or waiting for one when the scene has none;
  // None until a story is shown.
  StoryType requestedStory() const { return requestedStory_; }
  // True while the world is frozen, and for a moment after a story closed: the taps a player
  // fires at the story's next button must not fall through to the buttons beneath it.
  bool HoldsTaps() const;
  bool ShowsComingSoon() const;

  void Fields(hl::FieldVisitor& fields) override;

 protected:
  void Init() override;

 private:
  void ShowStoryNow(StoryType storyType);
  void HealBoxCheck();
  void PlayModeMusic() const;
  void HideBoss();
  void SetModeObjects(bool atSea);

  StoryType requestedStory_ = StoryType::None;
  double storyClosedAt_ = -1.0;
};

}  // namespace game
