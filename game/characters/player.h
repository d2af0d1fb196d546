#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/foundation/item_type.h"
#include "game/characters/fighter.h"
#include "game/foundation/party.h"
#include "game/foundation/singleton_component.h"

namespace hl {
class Collider;
}

namespace game {

class Enemy;
class GameManager;

// The hero on land: walks where the finger drags, chooses what to do from what he stands next
// to, fights, harvests, fishes, cooks, eats, and falls with his party.
class Player : public SingletonComponent<Player>, public PartyMember, public Fighter {
 public:
  Player() : PartyMember(Party::Member::Hero) {}

  enum class State : int {
    Stand = 0,
    Run = 1,
    AttackEnemy = 2,
    ThuHoachTraiCay = 3,
    ThuHoachThit = 4,
    ThuHoachTao = 5,
    ChatCay = 6,
    KhaiThacKhoangSan = 7,
    CauCa = 8,
    NauAn = 9,
    Die = 10,
  };

  // Reach of the target search and of the counted nodes, fishing zones and ordinary enemies.
  static constexpr float kReach = 1.5f;
  static constexpr float kBossReach = 3.f;
  static constexpr float kPickUpRadius = 1.f;
  static constexpr float kFirePlaceReach = 2.5f;
  static constexpr float kStoryDistance = 5.f;
  static constexpr float kLeaveBossDistance = 18.f;
  // The hero falls this long before the revival starts, and stands up a second after it.
  static constexpr float kDeathDelay = 3.f;
  static constexpr float kReviveDelay = 1.f;

  hl::Handle<hl::GameObject> FirstBoss;
  hl::Handle<hl::CharacterController> characterController;
  // The bag screen; its object being active means the bag is open.
  hl::Handle<hl::GameObject> bagManager;
  hl::Handle<hl::Camera> myCamera;
  // The visible model's controller; all facing turns the model, never the root.
  hl::Handle<hl::Animator> animator;
  float playerSpeed = 7.f;
  hl::Vec3 lastTouch{0.f};
  hl::Vec3 direction{0.f};
  float increaseSpeed = 0.f;
  // Touches above this fraction of the screen height belong to the interface.
  float touchTopY = 0.85f;
  hl::Handle<Enemy> focusEnemy;
  bool isAttacking = false;
  hl::Handle<hl::GameObject> leftPoint;
  hl::Handle<hl::GameObject> rightPoint;
  hl::Handle<hl::GameObject> fishingModel;
  hl::Handle<hl::GameObject> healingEffect;
  hl::Vec3 firstPoint{0.f};
  State _myState = State::Stand;
  std::string lastAnim;
  // The animal chosen for butchering.
  hl::Handle<hl::GameObject> theChickenFocus;
  // The tomato or corn plant chosen for harvesting.
  hl::Handle<hl::GameObject> theTreeFocus;
  bool isNearBoss = false;
  bool isAnimPlaying = false;
  bool isFishing = false;

  // Sends the trigger only when the animation changes.
  void SetAnim(std::string_view anim);
  void UseFood(ItemType itemType);
  float GetFillSpriteValue() const override { return Fighter::GetFillSpriteValue(); }
  // The one-second harvest swing towards a point.
  void PlayAnimThuHoach(hl::Vec3 targetPosition);
  void AttackedByEnemy(float value) override;
  hl::Component& component() override { return *this; }
  void Die() override;
  void ResetMe();
  void ResetAllEnemyHP();

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::optional<hl::Vec3> GroundPointUnderPointer() const;
  void Walk(hl::Vec3 groundPoint);
  void SelectTarget();
  // False when the frame ends here.
  bool RunStateHandler();
  bool AttackEnemyHandler();
  void ThuHoachTraiCayHandler();
  void ThuHoachThitHandler();
  void CountedNodeHandler();
  // One hit on a node of the counted kinds when it is usable; false when it is not.
  template <class Node>
  bool HitCountedNode(hl::Collider& collider, int spentAt);
  void CauCaHandler();
  void NauAnHandler();
  void Catch();
  void PickUp();
  void StoryTriggers();
  void PlayHealing();
  void FireSwing();
  void TurnModelTowards(hl::Vec3 point);
  void StandAfter(float seconds);
  hl::GameObject* Model() const;
  bool BagOpen() const;

  hl::Handle<hl::GameObject> ragdoll_;
  hl::Handle<GameManager> foodSource_;
  hl::Event<ItemType>::Token foodToken_ = 0;
  hl::Event<int>::Token attackToken_ = 0;
  hl::Event<int>::Token hpToken_ = 0;
  hl::Event<int>::Token defenceToken_ = 0;
};

}  // namespace game
