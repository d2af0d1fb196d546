#pragma once

// The hero's small island with Edward and, when asked, Elina: real companions with movers,
// models, bars and healing effects, and the island's real templates for what they meet.

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "game/characters/friend.h"
#include "game/characters/friend_elina.h"
#include "game/combat/enemy.h"
#include "tests/game/characters/hero_rig.h"

namespace friend_test {

inline std::string Vec(hl::Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "[%g, %g, %g]", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

// A companion object named `name` with component `type`; `fields` adds to its scene values.
inline std::string Companion(const char* name, const char* type, hl::Vec3 at, const std::string& fields = "",
                             bool active = true) {
  const std::string n = name;
  return R"({"name": ")" + n + R"(", "active": )" + (active ? "true" : "false") + R"(, "transform": {"position": )" +
         Vec(at) + R"(}, "components": [
    {"type": "CharacterController", "fields": {"center": [0, 1.05, 0], "radius": 0.4, "height": 2}},
    {"type": ")" + type + R"(", "fields": {"characterController": ")" + n + R"(", "animator": ")" + n +
         R"(/Model", "fillSprite": ")" + n + R"(/HPBar", "healingEffectFriend": ")" + n + R"(/Heal")" +
         (fields.empty() ? "" : ", " + fields) + R"(}}],
   "children": [
    {"name": "Model", "components": [{"type": "Animator"}]},
    {"name": "HPBar", "transform": {"position": [0, 2.6, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"floatNames": ["_Cutoff"], "floatValues": [1]}}]},
    {"name": "Heal", "components": [{"type": "ParticleSystem"}]}]})";
}

inline std::string Edward(hl::Vec3 at) { return Companion("Edward", "Friend", at); }

// Elina starts switched off, as in the game, where the island's lock switches her on.
inline std::string Elina(hl::Vec3 house, hl::Vec3 joined) {
  return Companion("Elina", "FriendElina", house,
                   R"("housePoint": )" + Vec(house) + R"(, "playerPoint": )" + Vec(joined) +
                       R"(, "friendEdward": "Edward", "lastIslandLock": "LastLock")",
                   false) +
         R"(, {"name": "LastLock", "active": false})";
}

// An island enemy that stands still and only takes blows: its own behaviour is off.
inline std::string Dummy(hl::Vec3 at, float hp = 1000.f) {
  char fields[96];
  std::snprintf(fields, sizeof fields, R"("enabled": false, "HP": %g, "DefaultHP": %g, "DefencePower": 2)",
                static_cast<double>(hp), static_cast<double>(hp));
  return R"({"name": "Dummy", "template": "Prefabs/Island/Enemy", "transform": {"position": )" + Vec(at) +
         R"(}, "components": [{"type": "Enemy", "fields": {)" + fields + "}}]}";
}

inline std::string Placed(const char* templ, const char* name, hl::Vec3 at) {
  return std::string(R"({"name": ")") + name + R"(", "template": ")" + templ + R"(", "transform": {"position": )" +
         Vec(at) + "}}";
}

inline std::string Join(std::initializer_list<std::string> parts) {
  std::string all;
  for (const std::string& part : parts) all += (all.empty() ? "" : ",\n") + part;
  return all;
}

// The object at `path`, active or not.
inline hl::GameObject* ObjectAt(hero_test::HeroRig& rig, std::string_view path) {
  for (const auto& object : rig.scene.objects()) {
    if (object && object->path() == path) return object.get();
  }
  return nullptr;
}

inline game::Friend& EdwardOf(hero_test::HeroRig& rig) { return *rig.scene.Find("Edward")->GetComponent<game::Friend>(); }
inline game::FriendElina& ElinaOf(hero_test::HeroRig& rig) {
  return *ObjectAt(rig, "Elina")->GetComponent<game::FriendElina>();
}

// Opens the second island's lock and switches Elina on, as the lock does when it is paid.
inline game::FriendElina& OpenSecondIsland(hero_test::HeroRig& rig) {
  game::UserData::SetValueKey("IslandLock_{0}", 2, 1);
  ObjectAt(rig, "Elina")->SetActive(true);
  return ElinaOf(rig);
}

}  // namespace friend_test
