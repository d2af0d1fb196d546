// Writes the game's sound effects as WAVE files into Audio/SE and its music scores into
// Audio/BGM, one progress line per group. Usage: hl_audio_tool <scores dir> <Audio dir> <stamp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/synth/score_parser.h"
#include "engine/synth/wav.h"
#include "tools/audio/effects/catalogue.h"

namespace fs = std::filesystem;

namespace {

// A failed open leaves the stream in its failed state, so the write does nothing and the single
// check at the end reports both cases. Binary mode keeps line endings and audio bytes exactly as
// given.
bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// An empty file still counts as read: inserting nothing sets the fail bit on the string stream
// only, which isn't checked, and the caller gets an empty string.
bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

// A renamed clip must not linger in the build folder, where the game would still load it.
void RemoveStale(const fs::path& folder, const std::string& extension, const std::set<std::string>& keep) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    // The names in `keep` carry no extension, while `extension` includes its dot. Files of other
    // types are left alone.
    if (path.extension() == extension && keep.count(path.stem().string()) == 0) {
      std::printf("audio: removing stale %s\n", path.filename().string().c_str());
      fs::remove(path);
    }
  }
}

// The set of written names both catches duplicates and tells RemoveStale what to keep. An early
// return skips the removal, so a failed run deletes nothing.
bool WriteEffects(const fs::path& folder) {
  std::set<std::string> written;
  for (const tools::audio::EffectGroup& group : tools::audio::AllEffectGroups()) {
    double seconds = 0.0;
    std::size_t bytes = 0;
    for (const tools::audio::Effect& effect : group.effects) {
      // Two effects with one name would share a file, and the later would overwrite the earlier.
      if (!written.insert(effect.name).second) {
        std::fprintf(stderr, "audio: effect %s is made twice\n", effect.name.c_str());
        return false;
      }
      hl::synth::Pcm pcm = effect.make();
      // The catalogue entry decides looping, replacing whatever `make` set, and must do so before
      // the clip is encoded.
      pcm.loops = effect.loops;
      const std::vector<std::uint8_t> wav = hl::synth::EncodeWavAdpcm(pcm);
      if (!WriteFile(folder / (effect.name + ".wav"), std::string(wav.begin(), wav.end()))) {
        std::fprintf(stderr, "audio: cannot write %s.wav\n", effect.name.c_str());
        return false;
      }
      // Dividing as double keeps fractions: 22050 samples at 44100 Hz add 0.5 s.
      seconds += static_cast<double>(pcm.samples.size()) / pcm.sampleRate;
      bytes += wav.size();
    }
    std::printf("audio: %s effects: %zu clips, %.1f s, %zu KB\n", group.title.c_str(), group.effects.size(), seconds,
                bytes / 1024);
  }
  RemoveStale(folder, ".wav", written);
  return true;
}

// Scores are parsed only to check them and to total their length; the file written is the source
// text, unchanged.
bool WriteScores(const fs::path& sources, const fs::path& folder) {
  std::vector<fs::path> scores;
  for (const fs::directory_entry& entry : fs::directory_iterator(sources)) {
    if (entry.path().extension() == ".score") scores.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting makes the processing order, and which bad score is
  // reported first, repeatable.
  std::sort(scores.begin(), scores.end());
  std::set<std::string> written;
  double seconds = 0.0;
  std::size_t bytes = 0;
  for (const fs::path& path : scores) {
    const std::string name = path.stem().string();
    std::string text;
    hl::synth::ParsedScore score;
    std::string error;
    if (!ReadFile(path, text)) {
      std::fprintf(stderr, "audio: cannot read %s\n", path.string().c_str());
      return false;
    }
    // Parsing comes before writing, so a score that fails to parse never replaces the copy already
    // in `folder`.
    if (!hl::synth::ParseScore(text, score, error)) {
      std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
      return false;
    }
    if (!WriteFile(folder / path.filename(), text)) {
      std::fprintf(stderr, "audio: cannot write %s\n", path.filename().string().c_str());
      return false;
    }
    written.insert(name);
    seconds += score.LoopSeconds();
    bytes += text.size();
  }
  std::printf("audio: music: %zu scores, %.0f s of music, %zu KB of score text\n", scores.size(), seconds,
              bytes / 1024);
  RemoveStale(folder, ".score", written);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <scores dir> <Audio dir> <stamp file>\n", argv[0]);
    return 2;
  }
  const fs::path audio = argv[2];
  std::error_code error;
  fs::create_directories(audio / "SE", error);
  fs::create_directories(audio / "BGM", error);
  if (error) {
    std::fprintf(stderr, "audio: cannot create %s: %s\n", audio.string().c_str(), error.message().c_str());
    return 1;
  }
  if (!WriteEffects(audio / "SE") || !WriteScores(argv[1], audio / "BGM")) return 1;
  // The stamp comes last, so it is written only once both groups have succeeded.
  return WriteFile(argv[3], "done\n") ? 0 : 1;
}
