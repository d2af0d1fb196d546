#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hl {

// The game's sound clips on disk, by resource folder ("Audio/SE", "Audio/BGM") under one
// assets root that the front end (or a test) sets for the whole process.
class AudioClips {
 public:
  static void SetAssetsRoot(std::filesystem::path root);
  static const std::filesystem::path& AssetsRoot();

  // Every ".wav" and ".score" file in the folder and its subfolders, in path order, so that
  // of two clips with the same name the later one is the one a name-keyed table keeps.
  // A damaged file is one log line and is skipped; a missing folder is one log line.
  static std::vector<std::shared_ptr<AudioClip>> LoadFolder(std::string_view folder);
  static std::vector<std::shared_ptr<AudioClip>> LoadFolder(const std::filesystem::path& root,
                                                            std::string_view folder);
};

}  // namespace hl
