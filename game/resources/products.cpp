/*
 * Turns a dropped product into one more item in the bag. Each product waits a random delay from
 * its Start, then goes through ProductCollection::Collect, which counts the item, flies the object
 * to the hero and destroys it. Popping products also get a physics push at the start and leave
 * physics before the flight. The waits run as routines on the product itself.
 */
#include "game/resources/products.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/tween/tween.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/party.h"
#include "game/foundation/user_data.h"

namespace game {

void ProductCollection::AddOne(ItemType item) {
  switch (item) {
    case ItemType::Tomato: UserData::SetTomatoAmount(UserData::TomatoAmount() + 1); break;
    case ItemType::Corn: UserData::SetCornAmount(UserData::CornAmount() + 1); break;
    case ItemType::Apple: UserData::SetAppleAmount(UserData::AppleAmount() + 1); break;
    case ItemType::Chicken: UserData::SetChickenAmount(UserData::ChickenAmount() + 1); break;
    case ItemType::Pork: UserData::SetPorkAmount(UserData::PorkAmount() + 1); break;
    case ItemType::Fish: UserData::SetFishAmount(UserData::FishAmount() + 1); break;
    case ItemType::Wood: UserData::SetWoodAmount(UserData::WoodAmount() + 1); break;
    case ItemType::Crystal: UserData::SetCrystalAmount(UserData::CrystalAmount() + 1); break;
    default: hl::Debug::LogError("a product of an item the bag does not hold"); break;
  }
}

void ProductCollection::Collect(hl::Component& product, ItemType item) {
  // Counts before the flight, so the bag is already right while the object is still in the air.
  AddOne(item);
  hl::Vec3 hero;
  // Without a hero position there is no flight, but the product is still counted and is destroyed
  // after the same 0.3 s. The target is read once, so a hero who walks on is not followed.
  if (Party::PositionOf(Party::Member::Hero, hero)) {
    hl::Tween::Move(product.transform(), hero + hl::Vec3{0.f, 1.f, 0.f}, kFlightSeconds).SetSnapping(false);
  }
  hl::GameObject& object = product.gameObject();
  product.StartRoutine(DelayExtension::DelayMethod(product, kFlightSeconds, [&object] { hl::Destroy(&object); }));
}

void PoppingProduct::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("myRigid", myRigid);
  fields.Field("meshCollider", meshCollider);
}

void PoppingProduct::Start() {
  if (hl::Rigidbody* body = myRigid.get()) {
    body->SetMass(static_cast<float>(hl::Random::Range(5, 20)));
    const float radius = static_cast<float>(hl::Random::Range(7, 10));
    // The force grows with the mass, so light and heavy pieces are accelerated alike: mass 10 gets
    // 9000, mass 5 gets 4500. The blast is centred on the body's own position.
    body->AddExplosionForce(body->mass() * 900.f, body->position(), radius, 0.f, hl::ForceMode::Force);
  }
  const float delay = hl::Random::Range(1.5f, 2.5f);
  StartRoutine(DelayExtension::DelayMethod(*this, delay, [this] { Collect(); }));
}

void PoppingProduct::Collect() {
  // Physics must let go before the tween starts; otherwise gravity and contacts would work against
  // the flight to the hero.
  if (hl::Rigidbody* body = myRigid.get()) body->SetIsKinematic(true);
  if (hl::Collider* collider = meshCollider.get()) collider->SetEnabled(false);
  ProductCollection::Collect(*this, item());
}

void TheFruit::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("IsTomato", IsTomato);
}

void TheFruit::Start() {
  const float delay = hl::Random::Range(0.8f, 1.2f);
  StartRoutine(DelayExtension::DelayMethod(*this, delay, [this] {
    ProductCollection::Collect(*this, IsTomato ? ItemType::Tomato : ItemType::Corn);
  }));
}

void SeedingEffect::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("myParticle", myParticle);
}

void SeedingEffect::PlaySeeding() {
  if (hl::ParticleSystem* particle = myParticle.get()) particle->Play();
}

}  // namespace game
