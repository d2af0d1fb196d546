/*
 * Fixes who speaks on each page of each story and reads the page texts from a JSON file checked
 * against that table. The letters in kSpeakers decide page counts and speakers; the file supplies
 * only the words, and a mismatch adds an error while reading goes on. SharedStoryScript is the
 * entry for the game: it loads through LoadStoryScript, ParseStoryScript and ReadStory, logs the
 * errors and keeps the result. StoryType values serve as indexes into the tables, so their orders
 * must agree.
 */
#include "game/flow/story_script.h"

#include <map>

#include "engine/content/json_text.h"
#include "engine/content/resources.h"
#include "engine/log/debug.h"

namespace game {
namespace {

using hl::detail::Json;

// One letter a page: Narration, Kyle, Edward, eLina, Jack.
constexpr std::array<const char*, kStories.size()> kSpeakers = {"NNKKKNNEEKKNNNNNN", "NNNEEEKK", "NNLKKLLEENLLKLNN",
                                                                "JJKKEEJ", "KNNJJ"};

// Faults of the scripts read so far in this process.
int& StoryScriptFaults() {
  static int faults = 0;
  return faults;
}

// Turns a story into its index in kSpeakers and in StoryScript::stories, or -1 when the value lies
// outside them. ParseStoryScript fills the stories in kStories order while Pages reads them by
// enum value, so kStories has to follow the enum.
int Slot(StoryType story) {
  const int index = static_cast<int>(story);
  return index >= 0 && index < static_cast<int>(kStories.size()) ? index : -1;
}

StorySpeaker FromLetter(char letter) {
  switch (letter) {
    case 'K':
      return StorySpeaker::Kyle;
    case 'E':
      return StorySpeaker::Edward;
    case 'L':
      return StorySpeaker::Elina;
    case 'J':
      return StorySpeaker::Jack;
    // N ends up here, and so does a letter without a case of its own.
    default:
      return StorySpeaker::Narration;
  }
}

// Matches the exact spelling SpeakerName returns, capitals included. On failure the output is left
// untouched.
bool SpeakerFromName(const std::string& name, StorySpeaker& speaker) {
  for (StorySpeaker s : {StorySpeaker::Narration, StorySpeaker::Kyle, StorySpeaker::Edward, StorySpeaker::Elina,
                         StorySpeaker::Jack}) {
    if (name == SpeakerName(s)) {
      speaker = s;
      return true;
    }
  }
  return false;
}

// Each Japanese page shows whole in one typing step, so it must not break at a space.
bool HasSpace(const std::string& text) {
  // The second pattern is the full-width space U+3000 in UTF-8, common in Japanese text.
  return text.find(' ') != std::string::npos || text.find("\xe3\x80\x80") != std::string::npos;
}

std::string TextOf(const Json& page, const char* language, const std::string& at, std::vector<std::string>& errors) {
  const auto found = page.find(language);
  // The type is tested before the text is read, and an empty text counts as missing.
  if (found == page.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
    errors.push_back(at + ": no \"" + language + "\" text");
    return "";
  }
  return found->get<std::string>();
}

void ReadStory(const Json& root, StoryType story, const std::string& where, std::vector<StoryPage>& pages,
               std::vector<std::string>& errors) {
  const int count = StoryPageCount(story);
  // The pages get their full count and speakers before the file is consulted, so each early return
  // below still leaves a playable story with blank texts. A blank page splits into one empty
  // piece, so its next button still appears.
  pages.assign(static_cast<std::size_t>(count), StoryPage{});
  for (int i = 0; i < count; ++i) pages[static_cast<std::size_t>(i)].speaker = PageSpeaker(story, i);

  const std::string name = StoryName(story);
  const auto found = root.find(name);
  if (found == root.end() || !found->is_array()) {
    errors.push_back(where + ": " + name + " has no list of pages");
    return;
  }
  const Json& list = *found;
  // A wrong count is reported but does not stop the reading. With 8 pages expected and 6 in the
  // file, pages 0 to 5 get their texts and 6 and 7 stay blank; surplus pages are ignored.
  if (static_cast<int>(list.size()) != count) {
    errors.push_back(where + ": " + name + " has " + std::to_string(list.size()) + " pages instead of " +
                     std::to_string(count));
  }
  for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i) {
    const std::string at = where + ": " + name + " page " + std::to_string(i);
    const Json& page = list[static_cast<std::size_t>(i)];
    if (!page.is_object()) {
      errors.push_back(at + ": not a page");
      continue;
    }
    StoryPage& out = pages[static_cast<std::size_t>(i)];
    const auto speaker = page.find("speaker");
    StorySpeaker said = StorySpeaker::Narration;
    if (speaker == page.end() || !speaker->is_string() || !SpeakerFromName(speaker->get<std::string>(), said)) {
      // An unknown speaker does not skip the page: its texts are still read below.
      errors.push_back(at + ": no known speaker");
    } else if (said != out.speaker) {
      // The table wins: the difference is reported and out.speaker keeps its value.
      errors.push_back(at + ": the speaker is " + SpeakerName(said) + ", the page belongs to " +
                       SpeakerName(out.speaker));
    }
    out.en = TextOf(page, "en", at, errors);
    out.ja = TextOf(page, "ja", at, errors);
    if (HasSpace(out.ja)) errors.push_back(at + ": the Japanese text holds a space");
  }
}

}  // namespace

// These names are also the keys ReadStory looks up in the script file, so changing one means
// changing the file.
const char* StoryName(StoryType story) {
  switch (story) {
    case StoryType::FirstSea:
      return "FirstSea";
    case StoryType::FirstIsland:
      return "FirstIsland";
    case StoryType::Elina:
      return "Elina";
    case StoryType::Boss1:
      return "Boss1";
    case StoryType::ClearBoss1:
      return "ClearBoss1";
    default:
      return "None";
  }
}

int StoryPageCount(StoryType story) {
  const int slot = Slot(story);
  // One letter stands for one page, so the length is the count: "KNNJJ" makes 5 pages.
  return slot < 0 ? 0 : static_cast<int>(std::string_view(kSpeakers[static_cast<std::size_t>(slot)]).size());
}

StorySpeaker PageSpeaker(StoryType story, int page) {
  // This also protects the table access below: a story without a slot has 0 pages, so -1 is never
  // used as an index.
  if (page < 0 || page >= StoryPageCount(story)) return StorySpeaker::Narration;
  return FromLetter(kSpeakers[static_cast<std::size_t>(Slot(story))][page]);
}

// The script file must use these spellings for its speakers; the name shown to the player comes
// from SpeakerNamePlate.
const char* SpeakerName(StorySpeaker speaker) {
  switch (speaker) {
    case StorySpeaker::Kyle:
      return "Kyle";
    case StorySpeaker::Edward:
      return "Edward";
    case StorySpeaker::Elina:
      return "Elina";
    case StorySpeaker::Jack:
      return "Jack";
    default:
      return "Narration";
  }
}

const char* SpeakerNamePlate(StorySpeaker speaker, bool japanese) {
  switch (speaker) {
    case StorySpeaker::Kyle:
      return japanese ? "カイル" : "Kyle";
    case StorySpeaker::Edward:
      return japanese ? "エドワード" : "Edward";
    case StorySpeaker::Elina:
      return japanese ? "エリナ" : "Elina";
    case StorySpeaker::Jack:
      return japanese ? "ジャック" : "Jack";
    default:
      return "";
  }
}

const char* SpeakerPortrait(StorySpeaker speaker) {
  switch (speaker) {
    case StorySpeaker::Kyle:
      return "story_player_1_1";
    case StorySpeaker::Edward:
      return "story_chara_1_1";
    case StorySpeaker::Elina:
      return "story_chara_2_1";
    case StorySpeaker::Jack:
      return "story_boss_1_1";
    default:
      return "";
  }
}

const std::vector<StoryPage>& StoryScript::Pages(StoryType story) const {
  // Static, so the reference handed out for an unknown story stays valid after the return.
  static const std::vector<StoryPage> none;
  const int slot = Slot(story);
  return slot < 0 ? none : stories[static_cast<std::size_t>(slot)];
}

StoryScriptLoad ParseStoryScript(std::string_view text, const std::string& where) {
  StoryScriptLoad load;
  Json root;
  std::string error;
  if (!hl::detail::ParseJson(std::string(text), root, error)) {
    load.errors.push_back(where + ": " + error);
    // An empty object stands in for the unusable text, so ReadStory still builds the pages and
    // speakers of each story. Each story then adds its own missing-list error after this one.
    root = Json::object();
  } else if (!root.is_object()) {
    load.errors.push_back(where + ": the script is not an object of stories");
    root = Json::object();
  }
  for (std::size_t i = 0; i < kStories.size(); ++i) {
    ReadStory(root, kStories[i], where, load.script.stories[i], load.errors);
  }
  return load;
}

StoryScriptLoad LoadStoryScript(const std::string& file) {
  std::string text;
  if (!hl::detail::ReadTextFile(file, text)) {
    // Parsing an empty object yields the blank pages and their errors; the read failure is then
    // put in front, so the cause is logged before its effects.
    StoryScriptLoad load = ParseStoryScript("{}", file);
    load.errors.insert(load.errors.begin(), file + ": cannot be read");
    return load;
  }
  return ParseStoryScript(text, file);
}

int StoryScriptFaultsSoFar() { return StoryScriptFaults(); }

const StoryScript& SharedStoryScript() {
  // One script per content root, read at the first request and kept until the process ends.
  // References into a std::map survive later insertions, so a caller may hold on to the result.
  static std::map<std::string, StoryScript> loaded;
  const std::string& root = hl::Resources::ContentRoot();
  auto found = loaded.find(root);
  if (found == loaded.end()) {
    StoryScriptLoad load = LoadStoryScript(hl::Resources::FileOf("story/script"));
    for (const std::string& error : load.errors) hl::Debug::LogError(error);
    // Runs once per load, as later calls find the script in the map; the same faults are not
    // counted again.
    StoryScriptFaults() += static_cast<int>(load.errors.size());
    found = loaded.emplace(root, std::move(load.script)).first;
  }
  return found->second;
}

}  // namespace game
