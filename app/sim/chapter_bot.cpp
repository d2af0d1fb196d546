/*
 * Plays the chapter by reading the scene and answering with at most one pointer event a frame.
 * Decide settles a pending tap first, then the pause after it, then interface buttons, then an
 * open window, and after those it steers the ship or the hero. Movement goes through GoTo, which
 * may bend the direction in Unstick and hands it to Steer; windows are worked through one tap at a
 * time by BagTask and UpgradeTask. Both kinds share one finger, so a held drag has to be lifted
 * before a tap can begin.
 */
#include "app/sim/chapter_bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "engine/content/object_path.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_system.h"
#include "game/characters/food_heal.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_ship.h"
#include "game/combat/ship.h"
#include "game/flow/game_manager.h"
#include "game/foundation/chara_name.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/user_data.h"
#include "game/inventory/bag_manager.h"
#include "game/inventory/heal_box.h"
#include "game/inventory/the_fire_place.h"
#include "game/progression/island_lock.h"
#include "game/progression/upgrade_manager.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_tree.h"

namespace sim {
namespace {

using game::ItemType;

// The order is also the order of use: BagTask looks for these kinds from front to back, so stored
// fish goes before stored tomatoes.
constexpr std::array<ItemType, 6> kFoods = {ItemType::Fish,   ItemType::Pork, ItemType::Chicken,
                                            ItemType::Apple,  ItemType::Corn, ItemType::Tomato};
// The sea lock's price label and the way on past it: where the ship waits to pay.
constexpr float kLockApproach = 3.f;
// Frames between two looks at whether the hero is getting anywhere.
constexpr std::uint64_t kProgressFrames = 45;
constexpr std::uint64_t kDetourFrames = 40;
// With a press at frame 100 the release comes at 101 and sets the wait to 109, so frames 102 to
// 108 stay silent and 109 decides again.
constexpr std::uint64_t kAfterTap = 8;

bool Shown(hl::GameObject* object) { return object && object->activeInHierarchy(); }

// Every live `T` on an active object, in the scene's order, as the scene's own search finds
// them but without building a list each frame: the bot looks several times a frame. Which
// classes are a `T` is remembered here, as the scene has many more classes than its shared
// cache of casts holds.
template <class T, class Visit>
void ForEachActive(const hl::Scene& scene, Visit&& visit) {
  static std::unordered_map<const std::type_info*, bool> isT;
  for (const auto& object : scene.objects()) {
    if (!object || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (component->destroyed()) continue;
      hl::Component* c = component.get();
      // Whether a cast succeeds depends on the component's class alone, so one dynamic_cast for
      // each class is enough. The entry starts as false and is corrected straight away when it is
      // new; later components of that class go by the stored answer.
      const auto [kind, fresh] = isT.try_emplace(&typeid(*c), false);
      if (fresh) kind->second = dynamic_cast<T*>(c) != nullptr;
      if (kind->second) visit(static_cast<T*>(c));
    }
  }
}

int FoodCount() {
  int count = 0;
  for (ItemType food : kFoods) count += game::StoredAmount(food);
  return count;
}

int BagCount() {
  int count = 0;
  // Walks the enum by value from 0 up to Crystal, so a kind added after Crystal would not be
  // counted.
  for (int kind = 0; kind <= static_cast<int>(ItemType::Crystal); ++kind) {
    count += game::StoredAmount(static_cast<ItemType>(kind));
  }
  return count;
}

bool IsFood(ItemType item) { return std::find(kFoods.begin(), kFoods.end(), item) != kFoods.end(); }

// Distance over the ground. Height is left out, so a target on a slope or a raised pivot doesn't
// spoil the reach tests.
float Flat(hl::Vec3 a, hl::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Which land the hero stands on as far as the way goes: 0 the first island, 1 the bridge,
// 2 the second island. The bridge's ends stand on the shores of the water between.
int Side(const BotMarks& marks, hl::Vec3 p) {
  return p.x < marks.bridgeWest.x ? 0 : p.x < marks.bridgeEast.x ? 1 : 2;
}

// The next point on the way from `from` to `to` on land: straight on the same side, else over
// the bridge's line.
hl::Vec3 NextWaypoint(const BotMarks& marks, hl::Vec3 from, hl::Vec3 to) {
  const int a = Side(marks, from), b = Side(marks, to);
  // With the shores at x 10 and 20, the ends lie at 7.5 and 22.5. A hero at x 0 bound for the
  // second island is first sent to 7.5; once he is past x 7 and within 1.5 of the bridge's line he
  // is sent to 24.5. That point lies well beyond the shore, so he crosses x 20, both sides match
  // and he turns straight to his target.
  if (a == b) return to;
  const float bridgeZ = marks.bridgeWest.z;
  const hl::Vec3 firstEnd{marks.bridgeWest.x - 2.5f, 0.f, bridgeZ};
  const hl::Vec3 secondEnd{marks.bridgeEast.x + 2.5f, 0.f, bridgeZ};
  const bool onLine = std::abs(from.z - bridgeZ) <= 1.5f;
  if (a == 0 && !(onLine && from.x >= firstEnd.x - 0.5f)) return firstEnd;
  if (a == 2 && !(onLine && from.x <= secondEnd.x + 0.5f)) return secondEnd;
  return b == 0 ? firstEnd - hl::Vec3{2.f, 0.f, 0.f} : secondEnd + hl::Vec3{2.f, 0.f, 0.f};
}

// The way round the fireplace, which would open the bag on the way past.
hl::Vec3 AroundFire(hl::Vec3 from, hl::Vec3 to, const hl::GameObject* fire) {
  if (!fire) return to;
  const hl::Vec3 f = fire->transform().position();
  // A target this close to the fire is left alone, or an errand at the fire itself could never
  // arrive.
  if (Flat(to, f) < 3.5f) return to;
  const hl::Vec2 a{from.x, from.z}, b{to.x, to.z}, c{f.x, f.z};
  const hl::Vec2 ab = b - a;
  const float length = glm::dot(ab, ab);
  // `length` is the squared length; this keeps the division below from dividing by zero when the
  // hero already stands on the target.
  if (length < 1e-6f) return to;
  const float t = std::clamp(glm::dot(c - a, ab) / length, 0.f, 1.f);
  const hl::Vec2 closest = a + ab * t;
  if (glm::length(closest - c) > 3.f) return to;
  // The detour passes on the side of the fire where the hero already is. In x and z, going from
  // (0, 0) to (10, 0) with the fire at (5, 1), the path comes within 1 of it; the perpendicular is
  // flipped to (0, -1) and the point to pass by is (5, -3), 4 units from the fire.
  hl::Vec2 side{-ab.y, ab.x};
  side = glm::normalize(side);
  if (glm::dot(a - c, side) < 0.f) side = -side;
  const hl::Vec2 by = c + side * 4.f;
  return {by.x, 0.f, by.y};
}

// Picks either bosses or ordinary enemies, never both, and `maxLevel` counts just for the ordinary
// ones. Null means that nobody fits, so callers test the result before using it.
game::Enemy* Nearest(const std::vector<game::Enemy*>& enemies, hl::Vec3 from, int maxLevel, bool boss) {
  game::Enemy* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (game::Enemy* enemy : enemies) {
    if (enemy->enemyState == game::Enemy::EState::Die || enemy->IsBOSS != boss) continue;
    if (!boss && enemy->EnemyLevel > maxLevel) continue;
    const float d = Flat(enemy->transform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = enemy;
    }
  }
  return best;
}

struct Purchase {
  game::UpgradeStat stat;
  const char* button;
  long long price;
};

// The hero's cheapest next level.
Purchase CheapestLevel() {
  using game::UpgradeStat;
  const std::array<Purchase, 3> all = {{
      {UpgradeStat::DefencePower, "UI/UpgradeWindow/Panel/Detail/Defence/Button",
       game::UpgradePrice(UpgradeStat::DefencePower, game::CharaName::PlayerPlayer)},
      {UpgradeStat::AttackPower, "UI/UpgradeWindow/Panel/Detail/Attack/Button",
       game::UpgradePrice(UpgradeStat::AttackPower, game::CharaName::PlayerPlayer)},
      {UpgradeStat::HP, "UI/UpgradeWindow/Panel/Detail/HP/Button",
       game::UpgradePrice(UpgradeStat::HP, game::CharaName::PlayerPlayer)},
  }};
  // On equal prices the earlier entry wins: defence, then attack, then HP.
  return *std::min_element(all.begin(), all.end(), [](const Purchase& a, const Purchase& b) { return a.price < b.price; });
}

int HeroLevels() {
  return game::UserData::HPLevel() + game::UserData::AttackPowerLevel() + game::UserData::DefencePowerLevel();
}

}  // namespace

hl::GameObject* ChapterBot::Find(hl::Scene& scene, const std::string& path) {
  // Every path the bot looks at is laid out with the scene: one that is gone (the loading
  // cover after its hand-over) stays gone.
  const auto known = found_.find(path);
  // A failed lookup is remembered as well and isn't tried again, which ties a bot to the one scene
  // it first looked at. Callers must expect null.
  if (known != found_.end()) return known->second.get();
  hl::GameObject* object = hl::FindObjectByPath(scene, path);
  found_.emplace(path, object);
  return object;
}

bool ChapterBot::Cleared() {
  const game::GameManager* manager = game::GameManager::Instance();
  return manager && Shown(manager->CommingSoon.get());
}

std::string ChapterBot::Progress(hl::Scene& scene) {
  const double seconds = static_cast<double>(scene.frameCount()) / 60.0;
  char line[160];
  // Frame 4530 is 75.5 seconds and prints as 1:15; the half second is dropped.
  std::snprintf(line, sizeof line, "story %d, coins %d, bag %d, game time %d:%02d (frame %llu)",
                game::UserData::StoryIndex(), game::UserData::Coins(), BagCount(), static_cast<int>(seconds) / 60,
                static_cast<int>(seconds) % 60, static_cast<unsigned long long>(scene.frameCount()));
  return line;
}

// The one place where events are made, and with them `finger_` and `down_`. Sending an event by
// another way would leave the bot with a wrong idea of where its finger is.
void ChapterBot::Emit(hl::PointerAction action, hl::Vec2 at) {
  hl::InputScriptLine line;
  line.frame = frame_;
  line.action = action;
  // Whole pixels, so the recorded script gives back exactly these events.
  line.from = hl::Vec2{std::round(at.x), std::round(at.y)};
  out_.push_back(line);
  finger_ = line.from;
  down_ = action != hl::PointerAction::Up;
}

void ChapterBot::Release() {
  if (down_) Emit(hl::PointerAction::Up, finger_);
}

// Sends just the press, in the middle of the object's rectangle: x 100, y 40, width 60, height 20
// gives (130, 50). The release follows from Decide on the next frame through `tapPending_`. The
// finger must be up beforehand, which the callers see to. False means that nothing was sent, so
// another action may still use this frame.
bool ChapterBot::TapObject(hl::GameObject* object) {
  if (!Shown(object)) return false;
  const auto rect = hl::UiSystem::ScreenRectOf(*object);
  if (!rect) return false;
  Emit(hl::PointerAction::Down, {rect->x + rect->z * 0.5f, rect->y + rect->w * 0.5f});
  tapPending_ = true;
  return true;
}

bool ChapterBot::Tap(hl::Scene& scene, const std::string& path) {
  return TapObject(Find(scene, path));
}

bool ChapterBot::ReadMarks(const hl::Scene& scene, std::string& missing) {
  // The references write straight into `marks_`, so markers that were found are kept even when
  // others are missing and the result is false.
  const struct {
    const char* path;
    hl::Vec3& place;
  } marks[] = {{"BotMarks/BridgeWest", marks_.bridgeWest},
               {"BotMarks/BridgeEast", marks_.bridgeEast},
               {"BotMarks/LandingBeach", marks_.landingBeach},
               {"BotMarks/Meadow", marks_.meadow}};
  missing.clear();
  for (const auto& mark : marks) {
    if (const hl::GameObject* object = hl::FindObjectByPath(scene, mark.path)) {
      mark.place = object->transform().position();
    } else {
      missing += (missing.empty() ? "" : ", ") + std::string(mark.path);
    }
  }
  return missing.empty();
}

std::vector<hl::InputScriptLine> ChapterBot::Decide(hl::Scene& scene) {
  frame_ = scene.frameCount() + 1;
  out_.clear();
  // This comes before every other choice, as otherwise the press would stay down and turn into a
  // drag.
  if (tapPending_) {
    tapPending_ = false;
    Emit(hl::PointerAction::Up, finger_);
    waitUntil_ = frame_ + kAfterTap;
    return out_;
  }
  if (frame_ < waitUntil_ || Cleared()) return out_;
  if (HandleInterface(scene)) return out_;
  // An open window holds the world; only the bot's own errands open one.
  if (Shown(Find(scene, "UI/BagWindow")) || Shown(Find(scene, "UI/UpgradeWindow/Panel"))) {
    // ShopTask may find nothing to press; a finger still held from walking is then lifted.
    if (!ShopTask(scene)) Release();
    return out_;
  }
  const game::GameManager* manager = game::GameManager::Instance();
  if (!manager || manager->IsShowStory) {
    Release();
    return out_;
  }
  if (Shown(manager->SeaGroup.get())) {
    AtSea(scene);
  } else {
    OnIsland(scene);
  }
  return out_;
}

bool ChapterBot::HandleInterface(hl::Scene& scene) {
  // The cover, the story pages and the popups take the finger first.
  hl::GameObject* skip = Find(scene, "LoadingCanvas/Loading/ButtonSkip");
  hl::GameObject* next = Find(scene, "StoryCanvas/Story/ButtonNext");
  hl::GameObject* popup = Find(scene, "PopupCanvas/OfflineReward");
  hl::GameObject* popupButton = nullptr;
  if (Shown(popup)) {
    // The first button that can be pressed is taken. A popup without one doesn't hold the bot up:
    // the choice falls to the skip button or back to the game.
    for (hl::UiButton* button : popup->GetComponentsInChildren<hl::UiButton>()) {
      if (button->interactable()) {
        popupButton = &button->gameObject();
        break;
      }
    }
  }
  hl::GameObject* target = Shown(next) ? next : popupButton ? popupButton : Shown(skip) ? skip : nullptr;
  if (!target) return false;
  // A finger that is steering can't tap. One frame goes to lifting it, and the next call finds it
  // up and presses the button.
  if (down_) {
    Release();
    return true;
  }
  return TapObject(target);
}

// Steers by dragging. `want` must have length one, its x and y standing for the world's x and z.
// On a screen 1000 wide, a walk to the right presses at x 250, opposite to the way wanted, and
// moves 20 pixels a frame; 28 steps reach 810, and the next would pass 820, so the finger is
// lifted and starts again from 250.
void ChapterBot::Steer(hl::Vec2 want, hl::Vec3 heading) {
  const float width = static_cast<float>(hl::Device::ScreenWidth());
  const float height = static_cast<float>(hl::Device::ScreenHeight());
  // Well inside the play area: clear of the bottom buttons, the top bar and the edges.
  const hl::Vec2 low{width * 0.18f, height * 0.22f};
  const hl::Vec2 high{width * 0.82f, height * 0.72f};
  const hl::Vec2 centre{width * 0.5f, height * 0.45f};
  const float step = width * 0.02f;
  if (!down_) {
    Emit(hl::PointerAction::Down, centre - want * (width * 0.25f));
    return;
  }
  const hl::Vec2 flat{heading.x, heading.z};
  // 0.985 is the cosine of about 10 degrees. Within that angle no event is sent and the resting
  // finger keeps the course; a heading of 0.5 or shorter counts as not yet under way.
  const bool onCourse = glm::length(flat) > 0.5f && glm::dot(glm::normalize(flat), want) > 0.985f;
  if (onCourse) return;
  const hl::Vec2 to = finger_ + want * step;
  if (to.x < low.x || to.x > high.x || to.y < low.y || to.y > high.y) {
    Release();
    return;
  }
  Emit(hl::PointerAction::Move, to);
}

bool ChapterBot::Unstick(hl::Vec3 from, hl::Vec2& want) {
  if (frame_ < detourUntil_) {
    // Turns the direction by 1.3 radians, about 74 degrees, without changing its length: (1, 0)
    // becomes roughly (0.27, 0.96) for side 1 and (0.27, -0.96) for side -1.
    const float angle = 1.3f * static_cast<float>(detourSide_);
    want = {want.x * std::cos(angle) - want.y * std::sin(angle), want.x * std::sin(angle) + want.y * std::cos(angle)};
    return true;
  }
  if (frame_ >= lastPlaceFrame_ + kProgressFrames) {
    // Less than one unit covered since the last look, with the finger down, counts as stuck. The
    // finger test matters after a stop: the old place may be long out of date then, and standing
    // still on purpose is no obstacle.
    const bool stuck = down_ && Flat(from, lastPlace_) < 1.f;
    lastPlace_ = from;
    lastPlaceFrame_ = frame_;
    if (stuck) {
      // Sides alternate from one detour to the next, so an obstacle that can't be passed on one
      // side is tried on the other.
      detourSide_ = (detours_++ % 2 == 0) ? 1 : -1;
      detourUntil_ = frame_ + kDetourFrames;
      return true;
    }
  }
  return false;
}

bool ChapterBot::GoTo(hl::Vec3 from, hl::Vec3 to, hl::Vec3 heading, float near) {
  const hl::Vec2 d{to.x - from.x, to.z - from.z};
  // Leaving here also protects the normalize below, since a hero right on the target would give it
  // a zero vector. Noting the place anew gives the next walk a full 45 frames before it can count
  // as stuck.
  if (glm::length(d) <= near) {
    Release();
    lastPlace_ = from;
    lastPlaceFrame_ = frame_;
    return true;
  }
  hl::Vec2 want = glm::normalize(d);
  Unstick(from, want);
  Steer(want, heading);
  return false;
}

void ChapterBot::AtSea(hl::Scene& scene) {
  game::PlayerBoat* boat = game::PlayerBoat::Instance();
  if (!boat) return;
  const hl::Vec3 at = boat->position();
  const game::PlayerBoat::Bounds bounds = boat->CurrentBounds();
  game::SeaLock* lock = nullptr;
  // The first lock still active, in the order 0 then 1, is the one to deal with; with neither
  // active the way to the far edge is open.
  for (const hl::Handle<hl::GameObject>& handle : {boat->seaLock0, boat->seaLock1}) {
    hl::GameObject* object = handle.get();
    if (object && object->activeSelf()) {
      lock = object->GetComponent<game::SeaLock>();
      break;
    }
  }
  if (!lock) {
    // The open sea's far edge, in the middle: close enough to the island to land.
    GoTo(at, {0.f, 0.f, bounds.maxZ}, boat->direction, 1.f);
    return;
  }
  const hl::Vec3 lockAt = lock->transform().position();
  if (game::UserData::Coins() >= lock->unlockPrice) {
    // Waits 3 units short of the lock, or 1 unit inside the bounds if that is nearer. A lock at z
    // 50 with maxZ 46 gives the smaller of 47 and 45, so the ship makes for 45.
    GoTo(at, {lockAt.x, 0.f, std::min(lockAt.z - kLockApproach, bounds.maxZ - 1.f)}, boat->direction, 1.5f);
    return;
  }
  // Not enough to pay: sink the nearest ship still afloat in the open water.
  const game::EnemyBoat* target = nullptr;
  float best = std::numeric_limits<float>::max();
  ForEachActive<game::EnemyBoat>(scene, [&](const game::EnemyBoat* ship) {
    const hl::Vec3 p = ship->transform().position();
    // Ships more than 4 units past the bounds are passed over, as the boat can't get near enough
    // to them.
    if (ship->wasDie || p.z > bounds.maxZ + 4.f) return;
    const float d = Flat(p, at);
    if (d < best) {
      best = d;
      target = ship;
    }
  });
  if (!target) {
    Release();
    return;
  }
  // Off its stern, within reach of the guns: the hulls are solid, so she stops short of it.
  const hl::Vec3 p = target->transform().position();
  GoTo(at, {p.x, 0.f, std::min(p.z - 4.5f, bounds.maxZ - 1.f)}, boat->direction, 2.5f);
}

// Takes one step through the bag for each call and works out from the visible windows which step
// is due, so it can pick up at whatever point it finds them. True means the frame is used; false
// leaves it to the caller.
bool ChapterBot::BagTask(hl::Scene& scene) {
  game::Player* hero = game::Player::Instance();
  hl::GameObject* bag = Find(scene, "UI/BagWindow");
  const game::BagManager* manager = bag ? bag->GetComponent<game::BagManager>() : nullptr;
  const bool open = Shown(bag);
  const bool cooking = manager && manager->IsSelectForCook;
  const float hp = hero && hero->DefaultHP > 0.f ? hero->HP / hero->DefaultHP : 1.f;
  // OnIsland sets `eating_` below 0.4 of full health, and it holds up to 0.9. The gap between the
  // two lets the hero eat several times in one visit instead of opening the bag again for each
  // bite.
  const bool wantEat = eating_ && hp < 0.9f && FoodCount() > 0;
  if (!open) {
    if (!wantEat) return false;
    if (down_) {
      Release();
      return true;
    }
    return Tap(scene, "UI/HUD/ButtonBag");
  }
  if (down_) {
    Release();
    return true;
  }
  if (Shown(Find(scene, "UI/BagWindow/Panel/DetailCook"))) {
    if (cookWanted_ && Tap(scene, "UI/BagWindow/Panel/DetailCook/Cook")) {
      // Cleared with the tap, so the next visit to this panel closes it instead of cooking again.
      // `cooked_` is never reset: it ends both the gathering of first food and the trips to light
      // the fire.
      cookWanted_ = false;
      cooked_ = true;
      return true;
    }
    return Tap(scene, "UI/BagWindow/Panel/DetailCook/CloseDetail");
  }
  if (Shown(Find(scene, "UI/BagWindow/Panel/Detail"))) {
    // The panel itself isn't read; `focusItem_` tells which kind was tapped to open it. When the
    // last piece is eaten the amount falls to 0 and the panel is closed.
    if (wantEat && !cooking && IsFood(focusItem_) && game::StoredAmount(focusItem_) > 0) {
      return Tap(scene, "UI/BagWindow/Panel/Detail/Eat");
    }
    return Tap(scene, "UI/BagWindow/Panel/Detail/CloseDetail");
  }
  if ((cooking && cookWanted_) || (!cooking && wantEat)) {
    for (ItemType food : kFoods) {
      if (game::StoredAmount(food) == 0) continue;
      for (int slot = 0; slot < 8; ++slot) {
        const std::string path = "UI/BagWindow/Panel/Slot" + std::to_string(slot);
        hl::GameObject* object = Find(scene, path);
        const game::MainItem* item = object ? object->GetComponent<game::MainItem>() : nullptr;
        if (item && item->itemType == food && TapObject(object)) {
          focusItem_ = food;
          return true;
        }
      }
    }
  }
  // Nothing is left to tap in the slots, so the errand ends. Dropping `cookWanted_` keeps a
  // cooking visit without a usable slot from being carried into a later one.
  if (!wantEat) eating_ = false;
  if (cooking) cookWanted_ = false;
  return Tap(scene, "UI/BagWindow/Panel/Close");
}

bool ChapterBot::UpgradeTask(hl::Scene& scene) {
  const bool open = Shown(Find(scene, "UI/UpgradeWindow/Panel"));
  const Purchase next = CheapestLevel();
  const bool affordable = game::UserData::Coins() - reserve_ >= next.price && next.price > 0;
  if (!open) {
    // Buying also ends here when the coins no longer reach, so the flag can't linger and open the
    // window much later.
    if (!shopping_ || !affordable) {
      shopping_ = false;
      return false;
    }
    if (down_) {
      Release();
      return true;
    }
    return Tap(scene, "UI/HUD/ButtonUpgrade");
  }
  if (down_) {
    Release();
    return true;
  }
  const bool detail = Shown(Find(scene, "UI/UpgradeWindow/Panel/Detail"));
  if (shopping_ && affordable) {
    if (!detail) return Tap(scene, "UI/UpgradeWindow/Panel/Chara0");
    // The cheapest level is worked out anew on each call, so after a purchase has raised one price
    // the next tap may go to another stat.
    return Tap(scene, next.button);
  }
  shopping_ = false;
  if (detail) return Tap(scene, "UI/UpgradeWindow/Panel/Detail/CloseDetail");
  return Tap(scene, "UI/UpgradeWindow/Panel/Close");
}

// Eating goes before buying: UpgradeTask gets the frame when BagTask has no use for it.
bool ChapterBot::ShopTask(hl::Scene& scene) { return BagTask(scene) || UpgradeTask(scene); }

// A ladder of priorities: the first rung that applies takes the frame and returns. Windows come
// first, then fights, healing, first food and at last the way through the chapter. Moving a rung
// changes what the hero gives up for what, for example whether he walks off to a heal box in the
// middle of a fight.
void ChapterBot::OnIsland(hl::Scene& scene) {
  game::Player* hero = game::Player::Instance();
  if (!hero) return;
  if (hero->_myState == game::Player::State::Die) {
    Release();
    return;
  }
  const hl::Vec3 at = hero->transform().position();
  const float hp = hero->DefaultHP > 0.f ? hero->HP / hero->DefaultHP : 1.f;
  hl::GameObject* fire = Find(scene, "IslandGroup/FirePlace");
  // Straight there, or to the next point on the way with a finger lifted only on arrival.
  const auto walk = [&](hl::Vec3 to, float near) {
    const hl::Vec3 next = AroundFire(at, NextWaypoint(marks_, at, to), fire);
    // The wider `near` counts for the real target alone. A bridge end or a point beside the fire
    // has to be reached within 0.5, or the hero would cut the corner it is there for.
    return GoTo(at, next, hero->direction, Flat(next, to) > 0.01f ? 0.5f : near);
  };
  hl::GameObject* lockObject = Find(scene, "IslandGroup/SecondIslandLock");
  game::IslandLock* lock = Shown(lockObject) ? lockObject->GetComponent<game::IslandLock>() : nullptr;
  // While the lock stands, its price is held back from shopping: with a price of 300 and 340
  // coins, 40 may go into levels. While a window is open this isn't refreshed, and UpgradeTask
  // works with the last value.
  reserve_ = lock ? lock->unlockPrice : 0;

  // The island's enemies stay where they are made; a look round now and then finds them all.
  if (frame_ >= enemiesSeen_ + kProgressFrames) {
    enemiesSeen_ = frame_;
    knownEnemies_.clear();
    ForEachActive<game::Enemy>(scene, [&](game::Enemy* enemy) { knownEnemies_.emplace_back(enemy); });
  }
  // The list may be up to 45 frames old, so each enemy is checked again here before its pointer is
  // used in this frame.
  std::vector<game::Enemy*> enemies;
  for (const hl::Handle<game::Enemy>& known : knownEnemies_) {
    game::Enemy* enemy = known.get();
    if (enemy && enemy->gameObject().activeInHierarchy() && enemy->enemyState != game::Enemy::EState::Die) {
      enemies.push_back(enemy);
    }
  }
  const bool joined = game::UserData::IsUnlockElina() != 0;
  const int levels = HeroLevels();
  const bool ready = joined && levels >= kBossLevels;
  game::Enemy* boss = Nearest(enemies, at, 0, true);
  game::Enemy* close = Nearest(enemies, at, 99, false);
  const bool engaged = close && Flat(close->transform().position(), at) < 3.2f;
  const bool bossFight = boss && ready && Flat(boss->transform().position(), at) < 8.f;

  if (hp < 0.4f && FoodCount() > 0) eating_ = true;
  // A purchase isn't started during a fight, but one already begun is carried on.
  if (!engaged && !bossFight && game::UserData::Coins() - reserve_ >= CheapestLevel().price) shopping_ = true;
  if (ShopTask(scene)) return;

  // A fight in reach comes first, unless the hero is about to fall.
  if (bossFight && (hp > 0.2f || FoodCount() == 0)) {
    GoTo(at, boss->transform().position(), hero->direction, 1.8f);
    return;
  }
  if (engaged && hp > 0.25f) {
    GoTo(at, close->transform().position(), hero->direction, 1.1f);
    return;
  }

  // Hurt: a heal box, else a dish from the fire, else back to the beach.
  if (hp < 0.6f) {
    const game::TheHealBox* box = nullptr;
    float best = std::numeric_limits<float>::max();
    ForEachActive<game::TheHealBox>(scene, [&](const game::TheHealBox* candidate) {
      const float d = Flat(candidate->transform().position(), at);
      if (d < best) {
        best = d;
        box = candidate;
      }
    });
    if (box) {
      walk(box->transform().position(), 0.2f);
      return;
    }
  }
  hl::GameObject* dish = Find(scene, "IslandGroup/FirePlace/Dish");
  const game::TheFirePlace* fireplace = fire ? fire->GetComponent<game::TheFirePlace>() : nullptr;
  if (Shown(dish) && hp < 0.95f) {
    walk(dish->transform().position(), 0.2f);
    return;
  }
  if (fireplace && (fireplace->isCooking || (!cooked_ && hp < 0.8f && FoodCount() > 0))) {
    // Nearing the fire opens the bag, and this flag tells BagTask what to do there. While a meal
    // is cooking the hero waits 3 units off instead.
    cookWanted_ = !fireplace->isCooking;
    GoTo(at, NextWaypoint(marks_, at, fire->transform().position()), hero->direction, fireplace->isCooking ? 3.f : 0.5f);
    return;
  }
  if (hp < 0.6f) {
    walk(marks_.landingBeach, 1.5f);
    return;
  }

  // Something to eat before the first fights.
  if (FoodCount() < 3 && !cooked_) {
    const hl::Component* plant = nullptr;
    float best = std::numeric_limits<float>::max();
    ForEachActive<game::TheTree>(scene, [&](const game::TheTree* tree) {
      const float d = Flat(tree->transform().position(), at);
      if (!tree->isWaiting && d < best) {
        best = d;
        plant = tree;
      }
    });
    if (plant) {
      walk(plant->transform().position(), 0.8f);
      return;
    }
  }

  // The way on: the second island's lock, Elina, enough levels, the boss.
  if (lock && game::UserData::Coins() >= lock->unlockPrice) {
    // Aims 2.5 units to the west of the lock: for a lock at x 40 the goal is 37.5, on the first
    // island's side.
    walk(lock->transform().position() - hl::Vec3{2.5f, 0.f, 0.f}, 1.f);
    return;
  }
  if (!lock && !joined) {
    if (game::CompanionLink* elina = game::CompanionLink::Of(game::CompanionLink::Who::Elina)) {
      walk(elina->component().transform().position(), 2.5f);
      return;
    }
  }
  if (ready && boss) {
    walk(boss->transform().position(), 1.8f);
    return;
  }
  // The limit grows with the sum of the three stats: 5 allows level 1, 6 to 8 allow level 2, and 9
  // or more allow level 3. Stronger enemies aren't sought out, though one that comes within 3.2
  // units is still fought above.
  const int maxLevel = levels < 6 ? 1 : levels < 9 ? 2 : 3;
  if (game::Enemy* prey = Nearest(enemies, at, maxLevel, false)) {
    walk(prey->transform().position(), 1.1f);
    return;
  }
  walk(marks_.meadow, 2.f);
}

}  // namespace sim
