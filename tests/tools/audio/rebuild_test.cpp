// The asset step must give the same bytes every build, so a second run is compared with the first.
#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/synth/score.h"
#include "tests/tools/audio/audio_assets.h"

namespace fs = std::filesystem;
using namespace audio_assets;

namespace {

// A file that cannot be opened comes back as an empty string, so a missing built file shows up
// below as unequal bytes and not as an error of its own.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_CASE("making the audio again writes the very same files") {
  const fs::path tool = fs::path(HL_ASSETS_DIR) / ".." / "tools" / "audio" / "hl_audio_tool";
  REQUIRE_MESSAGE(fs::exists(tool), "the audio tool is missing at " << tool);
  // Beside the build's own assets, so builds in other folders never share it.
  const fs::path again = fs::path(HL_ASSETS_DIR) / ".." / "audio-rebuild-check";
  // Files left by an earlier run would be compared and counted as if this run had written them.
  fs::remove_all(again);
  // Each path is quoted so that spaces in it survive the shell. Only standard output is dropped,
  // so the tool's error messages still reach the test log.
  const std::string command = "\"" + tool.string() + "\" \"" + HL_SOURCE_DIR + "/tools/audio/scores\" \"" +
                              (again / "Audio").string() + "\" \"" + (again / "stamp").string() + "\" > /dev/null";
  REQUIRE(std::system(command.c_str()) == 0);
  int compared = 0;
  for (const char* folder : {"Audio/SE", "Audio/BGM"}) {
    for (const auto& entry : fs::directory_iterator(again / folder)) {
      CAPTURE(entry.path().filename().string());
      const fs::path built = fs::path(AssetPath(folder)) / entry.path().filename();
      CHECK(Bytes(entry.path()) == Bytes(built));
      ++compared;
    }
  }
  // The loop walks only the new files, so a clip the tool failed to write would go unnoticed
  // without this count.
  CHECK(compared == static_cast<int>(PlayedClips().size()));
  fs::remove_all(again);
}

TEST_CASE("rendering a track twice gives the same samples") {
  for (const PlayedClip& clip : PlayedClips()) {
    if (!clip.music) continue;
    CAPTURE(clip.name);
    const std::string text = Bytes(AssetPath("Audio/BGM/" + clip.name + ".score"));
    hl::synth::Pcm again;
    std::string error;
    REQUIRE(hl::synth::RenderScore(text, again, error));
    // The samples must be exactly equal, with no tolerance.
    CHECK(again.samples == Clip(clip).samples);
  }
}
