/*
 * Turns a story's pages into typed text. ShowStory picks the page list, resets the typing state
 * and starts Opening, which unfolds the box and calls ShowNext; that splits the current page into
 * charList, and Update then moves one piece at a time into a label. Once the pieces run out Update
 * shows the next button, whose click moves pageIndex on and either calls ShowNext again or closes
 * the story through the game manager. UpdatePage must run before a page is typed, since IsFullText
 * decides which label gets the text.
 */
#include "game/flow/story_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/custom_vibration.h"
#include "game/audio/se_manager.h"
#include "game/flow/story_script.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

void SetLabel(const hl::Handle<hl::UiLabel>& label, std::string text) {
  if (hl::UiLabel* l = label.get()) l->SetText(std::move(text));
}

// Every piece between single spaces, empty ones included: a page ending in a space ends
// with an empty piece.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  // "a b " gives "a", "b" and "". An empty text gives one empty piece, so the result is never
  // empty and even a blank page gets as far as its next button in Update.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(' ', start);
    if (space == std::string::npos) break;
    pieces.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// Japanese and English go into separate lists at matching indexes, so one pageIndex serves both
// languages.
StoryManager::StoryManager() {
  const StoryScript& script = SharedStoryScript();
  const auto fill = [&](StoryType story, std::vector<std::string>& ja, std::vector<std::string>& en) {
    for (const StoryPage& page : script.Pages(story)) {
      ja.push_back(page.ja);
      en.push_back(page.en);
    }
  };
  fill(StoryType::FirstSea, StoryFirstSea, StoryFirstSea_EN);
  fill(StoryType::FirstIsland, StoryFirstIsland, StoryFirstIsland_EN);
  fill(StoryType::Elina, StoryElina, StoryElina_EN);
  fill(StoryType::Boss1, StoryBoss, StoryBoss_EN);
  fill(StoryType::ClearBoss1, StoryClearBoss, StoryClearBoss_EN);
}

void StoryManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("StoryFirstSea", StoryFirstSea);
  f.Field("StoryFirstSea_EN", StoryFirstSea_EN);
  f.Field("StoryFirstIsland", StoryFirstIsland);
  f.Field("StoryFirstIsland_EN", StoryFirstIsland_EN);
  f.Field("StoryElina", StoryElina);
  f.Field("StoryElina_EN", StoryElina_EN);
  f.Field("StoryBoss", StoryBoss);
  f.Field("StoryBoss_EN", StoryBoss_EN);
  f.Field("StoryClearBoss", StoryClearBoss);
  f.Field("StoryClearBoss_EN", StoryClearBoss_EN);
  f.Field("storyText", storyText);
  f.Field("storyTextFull", storyTextFull);
  f.Field("charaGroup", charaGroup);
  f.Field("charaIcon", charaIcon);
  f.Field("charaNameText", charaNameText);
  f.Field("iconNext", iconNext);
  f.Field("buttonNext", buttonNext);
  f.Field("childGroup", childGroup);
  f.Field("pageIndex", pageIndex);
  f.Field("pageCount", pageCount);
  f.Field("typingIndex", typingIndex);
  f.Field("charList", charList);
  f.Field("textAppend", textAppend);
  f.Field("CurrentStoryType", CurrentStoryType);
  f.Field("IsFullText", IsFullText);
}

// The language is looked up at each call. The pointer leads into this object's own lists; a story
// without pages, such as None, gives null, which callers must check.
const std::vector<std::string>* StoryManager::Pages(StoryType storyType) const {
  const bool japanese = Define::IsJapanese();
  switch (storyType) {
    case StoryType::FirstSea:
      return japanese ? &StoryFirstSea : &StoryFirstSea_EN;
    case StoryType::FirstIsland:
      return japanese ? &StoryFirstIsland : &StoryFirstIsland_EN;
    case StoryType::Elina:
      return japanese ? &StoryElina : &StoryElina_EN;
    case StoryType::Boss1:
      return japanese ? &StoryBoss : &StoryBoss_EN;
    case StoryType::ClearBoss1:
      return japanese ? &StoryClearBoss : &StoryClearBoss_EN;
    default:
      return nullptr;
  }
}

void StoryManager::ShowStory(StoryType storyType) {
  CurrentStoryType = storyType;
  const std::vector<std::string>* pages = Pages(storyType);
  pageCount = pages ? static_cast<int>(pages->size()) : 0;
  pageIndex = 0;
  // The clear story starts no music of its own; it sets the story progress to 4 as soon as it is
  // shown, before any page is read.
  if (storyType == StoryType::ClearBoss1) {
    UserData::SetStoryIndex(4);
  } else if (BGMManager* bgm = BGMManager::Instance()) {
    bgm->PlayBGM(storyType == StoryType::Boss1 ? AudioName::BGM_0_STORY_BOSS_APPEAR : AudioName::BGM_STORY);
  }
  UpdatePage();

  // The last story's pieces would otherwise count as typed and show the next button during
  // the opening, and a tap there would skip the first page.
  charList.clear();
  typingIndex = 0;
  textAppend.clear();
  SetShown(iconNext, false);
  SetShown(buttonNext, false);
  SetLabel(storyText, "");
  SetLabel(storyTextFull, "");
  // Height 0 folds the box flat, so nothing of it shows until Opening scales it up.
  if (hl::GameObject* box = childGroup.get()) box->transform().SetLocalScale({1.f, 0.f, 1.f});
  if (!Define::IsJapanese()) {
    for (hl::UiLabel* label : {storyText.get(), storyTextFull.get()}) {
      if (!label) continue;
      label->SetFontSize(kEnglishFontSize);
      label->SetLineSpacing(kEnglishLineSpacing);
    }
  }
  // An Opening left over from an earlier story would otherwise call ShowNext in the middle of this
  // one and restart its typing.
  StopAllRoutines();
  StartRoutine(Opening());
}

// The box starts to grow after 0.3 seconds and takes 0.25; the 0.5 second wait outlasts that, so
// typing begins about 0.8 seconds in, on a box at full size.
hl::Routine StoryManager::Opening() {
  co_await hl::WaitForSeconds{0.3f};
  if (hl::GameObject* box = childGroup.get()) {
    box->transform().SetLocalScale({1.f, 0.f, 1.f});
    hl::Tween::Scale(box->transform(), hl::Vec3{1.f, 1.f, 1.f}, 0.25f);
  }
  co_await hl::WaitForSeconds{0.5f};
  ShowNext();
}

void StoryManager::UpdatePage() {
  // The next button also calls this after the last page, when pageIndex is one past the end; the
  // portrait and name then stay as they were.
  if (pageIndex < 0 || pageIndex >= StoryPageCount(CurrentStoryType)) return;
  const StorySpeaker speaker = PageSpeaker(CurrentStoryType, pageIndex);
  IsFullText = speaker == StorySpeaker::Narration;
  if (IsFullText) {
    SetShown(charaGroup, false);
    return;
  }
  if (hl::UiSprite* icon = charaIcon.get()) icon->SetSpriteName(SpeakerPortrait(speaker));
  SetLabel(charaNameText, SpeakerNamePlate(speaker, Define::IsJapanese()));
  SetShown(charaGroup, true);
}

void StoryManager::ShowNext() {
  if (const std::vector<std::string>* pages = Pages(CurrentStoryType)) {
    typingIndex = 0;
    SetLabel(storyText, "");
    textAppend.clear();
    const std::size_t page = static_cast<std::size_t>(pageIndex);
    // A page missing from the list leaves charList empty, and Update then does nothing.
    charList = page < pages->size() ? SplitAtSpaces((*pages)[page]) : std::vector<std::string>{};
  }
  SetShown(iconNext, false);
  SetShown(buttonNext, false);
}

void StoryManager::Update() {
  // Typing on even frames only halves its pace: three pieces started on frame 10 appear on frames
  // 10, 12 and 14, and the next button on frame 16.
  if (charList.empty() || hl::Time::frameCount() % 2 == 1) return;
  if (typingIndex >= static_cast<int>(charList.size())) {
    SetShown(iconNext, true);
    SetShown(buttonNext, true);
    return;
  }
  const std::string& piece = charList[static_cast<std::size_t>(typingIndex)];
  // The space that SplitAtSpaces cut out is put back before each later piece. While nothing has
  // been typed none is added, so leading spaces of a page are dropped.
  textAppend = textAppend.empty() ? piece : textAppend + " " + piece;
  SetLabel(IsFullText ? storyTextFull : storyText, textAppend);
  // Empties the area not in use, or a line of dialogue would stay on screen beside the narration
  // that follows it.
  SetLabel(IsFullText ? storyText : storyTextFull, "");
  ++typingIndex;
}

void StoryManager::OnButtoNextClick() {
  ++pageIndex;
  if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::RCLICK_13693);
  CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek);
  UpdatePage();
  // With three pages the first two clicks give 1 and 2 and type another page; the third gives 3
  // and closes the story.
  if (pageIndex < pageCount) {
    ShowNext();
  } else if (GameManager* manager = GameManager::Instance()) {
    manager->CloseStory();
  }
}

std::span<const hl::UiMessageHandler::Message> StoryManager::UiMessages() const {
  static constexpr Message messages[] = {
      {"OnButtoNextClick", hl::RunUiMessage<StoryManager, &StoryManager::OnButtoNextClick>},
  };
  return messages;
}

}  // namespace game
