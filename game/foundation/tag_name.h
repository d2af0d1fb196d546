#pragma once

#include <string_view>

namespace game {

// Object tags. Targeting code compares these; the dead are re-tagged UNTAGGED so nothing
// targets them any more.
struct TagName {
  TagName() = delete;

  static constexpr std::string_view ANIMAL = "Animal";
  static constexpr std::string_view ENEMY = "Enemy";
  static constexpr std::string_view ENEMY_BOAT = "EnemyBoat";
  static constexpr std::string_view FIRE_PLACE = "FirePlace";
  static constexpr std::string_view FISHING_ZONE = "FishingZone";
  static constexpr std::string_view GROUND = "Ground";
  static constexpr std::string_view HEAL_BOX = "HealBox";
  static constexpr std::string_view ISLAND = "Island";
  static constexpr std::string_view STONE = "Stone";
  static constexpr std::string_view THE_APPLE_TREE = "TheAppleTree";
  static constexpr std::string_view THE_FOOD = "TheFood";
  static constexpr std::string_view THE_TREE = "TheTree";
  static constexpr std::string_view TREE = "Tree";
  static constexpr std::string_view UNTAGGED = "Untagged";

  // Tags the scene may carry that no code looks for.
  static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
  static constexpr std::string_view FINISH = "Finish";
  static constexpr std::string_view FRIEND = "Friend";
  static constexpr std::string_view GAME_CONTROLLER = "GameController";
  static constexpr std::string_view MAIN_CAMERA = "MainCamera";
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view RESPAWN = "Respawn";
  static constexpr std::string_view UI_CAMERA = "UICamera";
};

}  // namespace game
