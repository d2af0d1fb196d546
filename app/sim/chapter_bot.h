#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input_script.h"
#include "game/foundation/item_type.h"

namespace hl {
class GameObject;
class Scene;
}  // namespace hl

namespace game {
class Enemy;
}  // namespace game

namespace sim {

// A player for the whole first chapter. Each frame it looks at the world as a player looks at
// the screen (positions, bars, windows, the counts the interface shows) and answers with the
// pointer events of that frame, as input-script lines; it never touches the game otherwise.
// It keeps only what a player keeps in mind between frames (where the finger is, what it was
// about to tap), so a run started on any saved store goes on from there.
// The places on the map the bot heads for, read from the marker objects under "BotMarks" in
// the scene, so that moving a place in the content moves the bot with it.
struct BotMarks {
  hl::Vec3 bridgeWest{0.f};    // "BridgeWest": the first island's east shore, on the bridge's line
  hl::Vec3 bridgeEast{0.f};    // "BridgeEast": the second island's west shore, on the same line
  hl::Vec3 landingBeach{0.f};  // "LandingBeach": where the hero starts and gets his breath back
  hl::Vec3 meadow{0.f};        // "Meadow": where he waits when nothing else calls
};

class ChapterBot {
 public:
  // Reads the markers; false, with `missing` naming each one the scene lacks.
  bool ReadMarks(const hl::Scene& scene, std::string& missing);

  // The events for the frame about to run: at most one, since a frame takes one press or
  // release.
  std::vector<hl::InputScriptLine> Decide(hl::Scene& scene);

  // The coming-soon screen is up: the chapter is over.
  static bool Cleared();

  // What a milestone line says: story, coins, the bag's count and the game time.
  static std::string Progress(hl::Scene& scene);

 private:
  // Levels of the hero's three stats, all told, before he takes on the boss.
  static constexpr int kBossLevels = 18;

  // The object at a path, looked up once.
  hl::GameObject* Find(hl::Scene& scene, const std::string& path);
  bool HandleInterface(hl::Scene& scene);
  void AtSea(hl::Scene& scene);
  void OnIsland(hl::Scene& scene);
  bool ShopTask(hl::Scene& scene);
  bool BagTask(hl::Scene& scene);
  bool UpgradeTask(hl::Scene& scene);
  // Heads for a point on land or sea; true once within `near` of it (the finger is lifted).
  bool GoTo(hl::Vec3 from, hl::Vec3 to, hl::Vec3 heading, float near);
  void Steer(hl::Vec2 want, hl::Vec3 heading);
  void Release();
  bool Tap(hl::Scene& scene, const std::string& path);
  bool TapObject(hl::GameObject* object);
  void Emit(hl::PointerAction action, hl::Vec2 at);
  bool Unstick(hl::Vec3 from, hl::Vec2& want);

  BotMarks marks_;
  std::unordered_map<std::string, hl::Handle<hl::GameObject>> found_;
  std::vector<hl::Handle<game::Enemy>> knownEnemies_;
  std::uint64_t enemiesSeen_ = 0;
  std::uint64_t frame_ = 0;  // the frame the events are for
  std::vector<hl::InputScriptLine> out_;
  bool down_ = false;
  hl::Vec2 finger_{0.f};
  std::uint64_t waitUntil_ = 0;  // after a tap, let the interface answer
  bool tapPending_ = false;      // the release of a tap comes next frame
  bool eating_ = false;          // eating from the bag until the hero is well again
  bool shopping_ = false;        // buying the hero's levels while the coins last
  int reserve_ = 0;              // coins kept back for the lock ahead
  game::ItemType focusItem_ = game::ItemType::Tomato;  // the kind of the bag slot last tapped
  bool cookWanted_ = false;
  bool cooked_ = false;
  // Getting round what blocks the way.
  hl::Vec3 lastPlace_{0.f};
  std::uint64_t lastPlaceFrame_ = 0;
  std::uint64_t detourUntil_ = 0;
  int detourSide_ = 1;
  int detours_ = 0;
};

}  // namespace sim
