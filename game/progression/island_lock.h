#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/scene_references.h"

namespace game {

// New ground bought with coins by standing on it: a ring with the remaining price on it.
// While the payer stands within kReach of the marker the lock takes coins every frame and
// lowers its price by the same step, the two saved together; at 0 it vanishes for good and
// switches on the ground behind it. IslandLock and SeaLock share this.
class LockBase : public hl::Component {
 public:
  static constexpr float kReach = 7.f;
  // How long the paying sound goes on after the last paying frame.
  static constexpr float kSoundTail = 0.25f;

  hl::Handle<hl::SpriteRenderer> circleFill;
  hl::Handle<hl::UiLabel> priceLabel;
  hl::Handle<hl::GameObject> IslandRef;
  bool isUnlocked = false;
  int unlockPrice = 100;
  bool isUnlockingSE = false;

  // One paying step; the lock calls it every frame while the payer is in reach.
  void Unlocking();

  void Start() override;
  void Update() override;

 protected:
  virtual int priceInitValue() const = 0;
  virtual std::string FlagKey() const = 0;
  virtual std::string PriceKey() const = 0;
  virtual int Step() const = 0;
  // Where the payer stands; false when there is none in the scene.
  virtual bool PayerPosition(hl::Vec3& position) = 0;
  // What opening does besides showing `IslandRef` and hiding the lock, stored flag included.
  virtual void Open() = 0;
  // What the lock switches on, besides `IslandRef`, when it starts already opened.
  virtual void ShowOpened() {}

  // The scene references the lock works with, for the log line when some are missing.
  virtual std::vector<SceneReference> References() const;

  void RefreshDisplay();
};

// The lock of an island, paid by the hero; the lock of island 2 also brings out Elina.
class IslandLock final : public LockBase {
 public:
  std::vector<hl::Handle<hl::GameObject>> NextZoneList;
  int priceInit = 100;
  int IslandIndex = 0;
  hl::Handle<hl::GameObject> friendElina;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 protected:
  int priceInitValue() const override { return priceInit; }
  std::string FlagKey() const override;
  std::string PriceKey() const override;
  int Step() const override;
  bool PayerPosition(hl::Vec3& position) override;
  void Open() override;
  void ShowOpened() override;
  std::vector<SceneReference> References() const override;

 private:
  void ShowNextZones();
};

// The lock of a sea zone, paid by the ship one coin a frame; opening widens the ship's area.
class SeaLock final : public LockBase {
 public:
  static constexpr int priceInit = 100;
  int SeaLockIndex = 0;

  void Fields(hl::FieldVisitor& fields) override;

 protected:
  int priceInitValue() const override { return priceInit; }
  std::string FlagKey() const override;
  std::string PriceKey() const override;
  int Step() const override { return 1; }
  bool PayerPosition(hl::Vec3& position) override;
  void Open() override;

 private:
  hl::Handle<hl::Component> boat_;
};

}  // namespace game
