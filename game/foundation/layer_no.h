/*
 * Names the object layers by number and derives a bit mask from each, so the two sets cannot drift
 * apart.
 */
#pragma once

namespace game {

// Object layers the scene content is built on.
struct LayerNo {
  // The numbers have gaps and must match the layers used in the scene content, so they cannot be
  // renumbered freely.
  LayerNo() = delete;
  static constexpr int DEFAULT = 0;
  static constexpr int TRANSPARENT_FX = 1;
  static constexpr int IGNORE_RAYCAST = 2;
  static constexpr int WATER = 4;
  static constexpr int UI = 5;
  static constexpr int IGNORE_GAME_PHYSIC = 6;
  static constexpr int BACK = 8;
  static constexpr int EFFECT = 9;
  static constexpr int UIBACK = 10;
  static constexpr int CHARACTER = 11;
  static constexpr int FRIEND = 12;
  static constexpr int UI_3_D = 13;
};

// The mask bit of each layer.
struct LayerMaskNo {
  // Masks combine with |, layer numbers do not. UI is layer 5 and mask 32; passing 5 as a mask
  // would select DEFAULT and IGNORE_RAYCAST, bits 0 and 2.
  LayerMaskNo() = delete;
  static constexpr int DEFAULT = 1 << LayerNo::DEFAULT;
  static constexpr int TRANSPARENT_FX = 1 << LayerNo::TRANSPARENT_FX;
  static constexpr int IGNORE_RAYCAST = 1 << LayerNo::IGNORE_RAYCAST;
  static constexpr int WATER = 1 << LayerNo::WATER;
  static constexpr int UI = 1 << LayerNo::UI;
  static constexpr int IGNORE_GAME_PHYSIC = 1 << LayerNo::IGNORE_GAME_PHYSIC;
  static constexpr int BACK = 1 << LayerNo::BACK;
  static constexpr int EFFECT = 1 << LayerNo::EFFECT;
  static constexpr int UIBACK = 1 << LayerNo::UIBACK;
  static constexpr int CHARACTER = 1 << LayerNo::CHARACTER;
  static constexpr int FRIEND = 1 << LayerNo::FRIEND;
  static constexpr int UI_3_D = 1 << LayerNo::UI_3_D;
};

}  // namespace game
