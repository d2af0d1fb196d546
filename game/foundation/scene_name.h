#pragma once

#include <string_view>

namespace game {

// The game is one scene; loading, title, stories and play all live in it.
struct SceneName {
  SceneName() = delete;
  static constexpr std::string_view GAME = "Game";
};

// Build index of each scene: the game opens with scene 0.
struct SceneNo {
  SceneNo() = delete;
  static constexpr int GAME = 0;
};

}  // namespace game
