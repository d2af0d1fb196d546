/*
 * Turns the game's list of played names into clip records and loads the audio behind them for
 * tests. The music flag, set from a name's prefix, later picks both the folder and the reader:
 * scores are rendered, effects decoded from WAV. Loaded audio stays in a static map until the
 * process ends, so test cases share one copy.
 */
#include "tests/tools/audio/audio_assets.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/synth/score.h"
#include "engine/synth/wav.h"
#include "game/foundation/audio_name.h"

namespace audio_assets {

const std::vector<PlayedClip>& PlayedClips() {
  static const std::vector<PlayedClip> clips = [] {
    std::vector<PlayedClip> list;
    for (std::string_view name : game::AudioName::PLAYED) {
      // The prefix alone decides; a name shorter than four characters compares unequal rather than
      // throwing.
      const bool music = name.substr(0, 4) == "BGM_";
      // Music loops, and so does the sound of paying for an unlock.
      list.push_back({std::string(name), music, music || name == game::AudioName::SE_UNLOCKING});
    }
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
  // Not recursive: a subfolder is listed by its own name, and a missing folder throws.
  for (const auto& entry : std::filesystem::directory_iterator(AssetPath(folder))) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string AssetPath(const std::string& relative) { return std::string(HL_ASSETS_DIR) + "/" + relative; }

namespace {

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
    // FAIL_CHECK records the failure without ending the test case, so the caller goes on with an
    // empty clip.
    FAIL_CHECK("missing " << path);
    return pcm;
  }
  const bool ok = clip.music ? hl::synth::RenderScore(bytes, pcm, error)
                             : hl::synth::DecodeWav(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), pcm, error);
  if (!ok) {
    FAIL_CHECK("cannot read " << path << ": " << error);
    pcm.samples.clear();
  }
  return pcm;
}

}  // namespace

const hl::synth::Pcm& Clip(const PlayedClip& clip) {
  static std::map<std::string, hl::synth::Pcm> loaded;
  auto found = loaded.find(clip.name);
  // Later insertions into a std::map leave references valid, so clips already handed out stay
  // usable. A failed load is kept too, with empty samples, and not retried.
  if (found == loaded.end()) found = loaded.emplace(clip.name, Load(clip)).first;
  return found->second;
}

std::vector<float> Samples(const hl::synth::Pcm& pcm) {
  std::vector<float> out(pcm.samples.size());
  // 16384 becomes 0.5 and -32768 becomes -1.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pcm.samples[i] / 32768.0f;
  return out;
}

}  // namespace audio_assets
