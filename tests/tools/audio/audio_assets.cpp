/*
 * Supplies the audio tests with the list of played clips and with their decoded samples. A test
 * picks clips from the list and asks for each one's PCM, which is read from the assets folder,
 * rendered from a score or decoded from a WAV, and kept by name for the rest of the run. A clip
 * that cannot be loaded fails the running test and comes back without samples, so callers check
 * for that before measuring.
 */
#include "tests/tools/audio/audio_assets.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/synth/score.h"
#include "engine/synth/wav.h"

namespace audio_assets {

const std::vector<PlayedClip>& PlayedClips() {
  // Built on the first call and kept for the whole run, so references to the list and its entries
  // stay valid.
  static const std::vector<PlayedClip> clips = [] {
    std::vector<PlayedClip> list;
    for (const char* name : {"BGM_Main_FirstPrologue", "BGM_Main_Sea", "BGM_Main_Island", "BGM_Story",
                             "BGM_0_story_boss_appear", "BGM_1_boss_war"}) {
      list.push_back({name, true, true});
    }
    for (const char* name :
         {"Click", "buble04", "buble02", "rclick-13693", "SE_Add_Friend", "SE_Affter_ClearBoss", "SE_ClearChapter",
          "item_unlock", "SE_Getcash", "SE_Attack", "SE_Foot_Farm_R", "SE_Fishing_1", "SE_Fishing_2", "SE_Fishing_3",
          "SE_GameOver", "Energy_Get", "SE_1_hit_rock_tree", "SE_TomatoCorn", "SE_0_chicken", "SE_Pig",
          "SE_2_enemy_die", "SE_3_hitted_byboss", "SE_4_boss_die", "etfx_shoot_rocket", "etfx_shoot_rocket02",
          "etfx_explosion_rocket", "Skill_bomb", "etfx_explosion_nuke"}) {
      list.push_back({name, false, false});
    }
    list.push_back({"SE_unlocking", false, true});
    return list;
  }();
  return clips;
}

std::vector<PlayedClip> PlayedClipsOf(bool music) {
  std::vector<PlayedClip> chosen;
  for (const PlayedClip& clip : PlayedClips()) {
    if (clip.music == music) chosen.push_back(clip);
  }
  return chosen;
}

std::set<std::string> FileNamesIn(const std::string& folder) {
  std::set<std::string> names;
  // Lists one level only, and a subfolder's name would be included too. A missing folder throws.
  for (const auto& entry : std::filesystem::directory_iterator(AssetPath(folder))) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string AssetPath(const std::string& relative) { return std::string(HL_ASSETS_DIR) + "/" + relative; }

namespace {

// Returns false and leaves bytes alone when the file cannot be opened.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

hl::synth::Pcm Load(const PlayedClip& clip) {
  hl::synth::Pcm pcm;
  std::string bytes;
  std::string error;
  const std::string path =
      clip.music ? AssetPath("Audio/BGM/" + clip.name + ".score") : AssetPath("Audio/SE/" + clip.name + ".wav");
  if (!ReadFile(path, bytes)) {
    // FAIL_CHECK records the failure but does not stop the test, so the empty result still reaches
    // the caller.
    FAIL_CHECK("missing " << path);
    return pcm;
  }
  const bool ok = clip.music ? hl::synth::RenderScore(bytes, pcm, error)
                             : hl::synth::DecodeWav(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), pcm, error);
  if (!ok) {
    FAIL_CHECK("cannot read " << path << ": " << error);
    // Drops anything a failed decode may have left, so an empty sample list reliably means
    // failure.
    pcm.samples.clear();
  }
  return pcm;
}

}  // namespace

// Map entries do not move when others are added, so several returned references can be held at
// once. The key is the name alone, so music and effects must not share one. A failed load is kept
// too, and its message appears only in the first test case that asks for the clip.
const hl::synth::Pcm& Clip(const PlayedClip& clip) {
  static std::map<std::string, hl::synth::Pcm> loaded;
  auto found = loaded.find(clip.name);
  if (found == loaded.end()) found = loaded.emplace(clip.name, Load(clip)).first;
  return found->second;
}

std::vector<float> Samples(const hl::synth::Pcm& pcm) {
  std::vector<float> out(pcm.samples.size());
  // Maps -32768 to -1 and 32767 to just under 1.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pcm.samples[i] / 32768.0f;
  return out;
}

}  // namespace audio_assets
