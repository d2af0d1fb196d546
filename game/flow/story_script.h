#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/story_type.h"

namespace game {

// Who speaks a story page; narration shows no portrait.
enum class StorySpeaker { Narration, Kyle, Edward, Elina, Jack };

// The chapter's five stories, in the order the chapter plays them.
inline constexpr std::array<StoryType, 5> kStories = {StoryType::FirstSea, StoryType::FirstIsland, StoryType::Elina,
                                                      StoryType::Boss1, StoryType::ClearBoss1};

// "FirstSea" ... "ClearBoss1", as the script file names them; "None" for anything else.
const char* StoryName(StoryType story);
// The fixed length of a story (the same in both languages); 0 for None.
int StoryPageCount(StoryType story);
// The fixed speaker of a page; Narration outside the story.
StorySpeaker PageSpeaker(StoryType story, int page);

const char* SpeakerName(StorySpeaker speaker);
// The name plate in that language; empty for narration.
const char* SpeakerNamePlate(StorySpeaker speaker, bool japanese);
// The portrait sprite; empty for narration.
const char* SpeakerPortrait(StorySpeaker speaker);

struct StoryPage {
  StorySpeaker speaker = StorySpeaker::Narration;
  std::string en;
  std::string ja;
};

// The script: every story's pages, each page in both languages. Once loaded each story has
// exactly its fixed number of pages, whatever the file held.
struct StoryScript {
  std::array<std::vector<StoryPage>, kStories.size()> stories;

  const std::vector<StoryPage>& Pages(StoryType story) const;
};

struct StoryScriptLoad {
  StoryScript script;
  // One line per fault, naming the file, the story and the page.
  std::vector<std::string> errors;
};

// Reads the script from its JSON text. A story or page that is missing, a speaker that is not
// the page's, an empty text or a Japanese page with a space is an error; what is missing reads
// as empty pages, so a damaged script still plays through to its end.
StoryScriptLoad ParseStoryScript(std::string_view text, const std::string& where);
StoryScriptLoad LoadStoryScript(const std::string& file);

// The script under the content folder ("story/script"), read once per content folder; faults
// go to the log.
const StoryScript& SharedStoryScript();

// Faults found in the scripts read so far in this process, so that a run can fail on them.
int StoryScriptFaultsSoFar();

}  // namespace game
