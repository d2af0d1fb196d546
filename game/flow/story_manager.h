#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_elements.h"
#include "game/flow/game_manager.h"
#include "game/foundation/story_type.h"

namespace game {

// Plays a story page by page: narration in the large text area, dialogue in the box with the
// speaker's portrait and name plate, the text typed a word every second frame, and the next
// button once a page is whole. After the last page it hands back to the game manager.
class StoryManager : public hl::Component, public StoryPlayerLink, public hl::UiMessageHandler {
 public:
  // English labels, whatever size the scene gives the Japanese ones.
  static constexpr float kEnglishFontSize = 30.f;
  static constexpr float kEnglishLineSpacing = 8.f;

  // The script, Japanese and English, filled from the content folder when the player is made.
  std::vector<std::string> StoryFirstSea, StoryFirstSea_EN;
  std::vector<std::string> StoryFirstIsland, StoryFirstIsland_EN;
  std::vector<std::string> StoryElina, StoryElina_EN;
  std::vector<std::string> StoryBoss, StoryBoss_EN;
  std::vector<std::string> StoryClearBoss, StoryClearBoss_EN;

  // Scene references.
  hl::Handle<hl::UiLabel> storyText;
  hl::Handle<hl::UiLabel> storyTextFull;
  hl::Handle<hl::GameObject> charaGroup;
  hl::Handle<hl::UiSprite> charaIcon;
  hl::Handle<hl::UiLabel> charaNameText;
  hl::Handle<hl::GameObject> iconNext;
  hl::Handle<hl::GameObject> buttonNext;
  hl::Handle<hl::GameObject> childGroup;

  int pageIndex = 0;
  int pageCount = 3;
  int typingIndex = 0;
  std::vector<std::string> charList;
  std::string textAppend;
  StoryType CurrentStoryType = StoryType::None;
  // The current page is narration.
  bool IsFullText = false;

  StoryManager();

  void ShowStory(StoryType storyType) override;
  void OnButtoNextClick();
  // The next button sends "OnButtoNextClick".
  std::span<const Message> UiMessages() const override;
  void Update() override;
  void Fields(hl::FieldVisitor& fields) override;

 private:
  const std::vector<std::string>* Pages(StoryType storyType) const;
  void UpdatePage();
  void ShowNext();
  hl::Routine Opening();
};

}  // namespace game
