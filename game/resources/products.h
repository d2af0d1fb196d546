#pragma once

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/foundation/item_type.h"

namespace game {

// What every harvested product does once it has settled: one more of its item in the bag at
// once, then a 0.3 s flight to one unit above where the hero stands now, and gone.
struct ProductCollection {
  ProductCollection() = delete;

  static constexpr float kFlightSeconds = 0.3f;

  // Adds one to the bag count of `item` (the bag's eight kinds only).
  static void AddOne(ItemType item);
  static void Collect(hl::Component& product, ItemType item);
};

// A product thrown off by an explosion of its own, collected 1.5 to 2.5 s later.
class PoppingProduct : public hl::Component {
 public:
  hl::Handle<hl::Rigidbody> myRigid;
  // Stands for the product's mesh collider: whatever collider the template gives it.
  hl::Handle<hl::Collider> meshCollider;

  virtual ItemType item() const = 0;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 private:
  void Collect();
};

class TheApple final : public PoppingProduct {
 public:
  ItemType item() const override { return ItemType::Apple; }
};

class TheWood final : public PoppingProduct {
 public:
  ItemType item() const override { return ItemType::Wood; }
};

class TheCrystal final : public PoppingProduct {
 public:
  ItemType item() const override { return ItemType::Crystal; }
};

// A tomato or corn cob, scattered by the plant's jump tween and collected 0.8 to 1.2 s later.
class TheFruit final : public hl::Component {
 public:
  bool IsTomato = false;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

// A marker on planted ground; it does nothing.
class TheField final : public hl::Component {};

// The puff of a freshly sown field, for scene bindings to play.
class SeedingEffect final : public hl::Component {
 public:
  hl::Handle<hl::ParticleSystem> myParticle;

  void PlaySeeding();

  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
