#pragma once

#include <string_view>

namespace game {

// Resource folders the audio managers load whole.
struct ResourcesDirectoryPath {
  ResourcesDirectoryPath() = delete;
  static constexpr std::string_view AUDIO_BGM = "Audio/BGM";
  static constexpr std::string_view AUDIO_SE = "Audio/SE";
};

}  // namespace game
