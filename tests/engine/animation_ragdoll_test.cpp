/*
 * Builds a three-piece ragdoll from a template, throws it with an explosion and checks when
 * delayed `Destroy` calls take effect. Delays count game time at 60 steps a second, so the cases
 * step to one frame before the end and then once more. Handles tell whether an object still
 * exists, since they turn false once it is destroyed.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/animation/delayed_destroy.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/content_support.h"
#include "tests/engine/physics_support.h"

using namespace hl;

namespace {

// A body of three pieces, each its own rigid body, as the death templates hold them.
constexpr const char* kRagdoll = R"json({
  "name": "Pirates_Ragdoll",
  "children": [
    {"name": "Hips", "transform": {"position": [0, 0.2, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.3, 0.2, 0.2]}},
      {"type": "Rigidbody", "fields": {"mass": 3}},
      {"type": "MeshRenderer", "fields": {"parts": ["box 0.3 0.2 0.2 #3949ab"]}}]},
    {"name": "Chest", "transform": {"position": [0, 0.45, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.35, 0.3, 0.2]}},
      {"type": "Rigidbody", "fields": {"mass": 4}},
      {"type": "MeshRenderer", "fields": {"parts": ["box 0.35 0.3 0.2 #c62828"]}}]},
    {"name": "Head", "transform": {"position": [0.05, 0.72, 0]}, "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.1}},
      {"type": "Rigidbody", "fields": {"mass": 1}},
      {"type": "MeshRenderer", "fields": {"parts": ["sphere 0.2 #ffcc99"]}}]}
  ]
})json";

// The constructor registers the component types and writes the template before a test can call
// `Drop`, which needs both. `content` is declared before `scene`, so the scene is torn down first.
struct Fixture {
  content_test::ScratchContent content;
  Scene scene;
  Fixture() {
    RegisterEngineComponents(ComponentRegistry::Instance());
    content.Write("Prefabs/Pirates_Ragdoll.json", kRagdoll);
    physics_test::AddGround(scene);
  }
  // The scale on the root also stretches the pieces' offsets: at 5 the head's height of 0.72
  // becomes 3.6, so the pieces start in the air and have to fall.
  GameObject* Drop(Vec3 at) {
    GameObject* ragdoll = Instantiate(Resources::Load("Prefabs/Pirates_Ragdoll"), at, Quat(1.f, 0.f, 0.f, 0.f));
    REQUIRE(ragdoll);
    ragdoll->transform().SetLocalScale(Vec3(5.f));
    return ragdoll;
  }
};

}  // namespace

TEST_CASE("a ragdoll template's pieces are thrown apart by a blast, settle on the ground and go after a delay") {
  Fixture f;
  const Vec3 at{10.f, 0.f, 5.f};
  GameObject* ragdoll = f.Drop(at);
  const Handle<GameObject> handle(ragdoll);
  // These are plain pointers into the ragdoll, so they may be read only while it exists, which is
  // until the 180th step.
  const std::vector<Rigidbody*> pieces = ragdoll->GetComponentsInChildren<Rigidbody>();
  REQUIRE(pieces.size() == 3);
  std::vector<Vec3> before;
  for (Rigidbody* piece : pieces) {
    before.push_back(piece->position());
    // The impulse grows with the mass (24, 32 and 8 for masses 3, 4 and 1), so a heavy piece is
    // not thrown less for its weight. The blast stands at x = 8.5, to the left of the ragdoll at
    // 10.
    piece->AddExplosionForce(8.f * piece->mass(), at + Vec3(-1.5f, 0.f, 0.f), 20.f, 1.f, ForceMode::Impulse);
  }
  Destroy(ragdoll, 3.f);

  f.scene.Step(120);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    CAPTURE(i);
    const Vec3 now = pieces[i]->position();
    // Away from the blast, which stood to their left, and lying on the ground rather than through it.
    CHECK(now.x > before[i].x + 0.5f);
    CHECK(now.y > -0.05f);
    CHECK(now.y < 2.f);
  }
  // Three seconds are 180 steps: 120 + 59 = 179 leave the ragdoll in place, and the next one
  // removes it.
  f.scene.Step(59);
  CHECK(handle);
  f.scene.Step();
  CHECK_FALSE(handle);
  CHECK(Physics::OverlapSphere(at, 50.f).size() == 1);  // only the ground is left
}

TEST_CASE("a delayed destroy outlives its caller, runs while the object is hidden and freezes with the time scale") {
  Fixture f;
  GameObject* boss = f.scene.CreateGameObject("Boss");
  GameObject* ragdoll = f.Drop({0.f, 0.f, 0.f});
  const Handle<GameObject> handle(ragdoll);
  Destroy(ragdoll, 5.f);
  // Destroying another object in the same frame must leave the ragdoll's countdown running.
  Destroy(boss);
  f.scene.Step(60);
  ragdoll->SetActive(false);
  f.scene.SetTimeScale(0.f);
  // These 600 steps pass with time stopped and count for nothing. The five seconds are 300 steps:
  // 60 before the freeze, 239 after it, and the final one.
  f.scene.Step(600);
  CHECK(handle);
  f.scene.SetTimeScale(1.f);
  f.scene.Step(239);
  CHECK(handle);
  f.scene.Step();
  CHECK_FALSE(handle);
}

TEST_CASE("a delay of nothing destroys at the end of the frame; an object already gone is passed over") {
  // Zero and a negative delay must behave alike, as a plain `Destroy`.
  for (const float seconds : {0.f, -1.f}) {
    CAPTURE(seconds);
    Fixture f;
    const Handle<GameObject> now(f.Drop({0.f, 0.f, 0.f}));
    GameObject* early = f.Drop({5.f, 0.f, 0.f});
    const Handle<GameObject> earlyHandle(early);
    Destroy(now.get(), seconds);
    Destroy(early, 1.f);
    // The object goes at the end of this frame while its one-second request is still waiting, so
    // that request later comes due for something that no longer exists.
    Destroy(early);
    Destroy(static_cast<GameObject*>(nullptr), 1.f);
    CHECK(now);
    f.scene.Step();
    CHECK_FALSE(now);
    CHECK_FALSE(earlyHandle);
    // Runs well past the 60 steps of the one-second requests, so that neither the early object's
    // nor the null one's may remain pending.
    f.scene.Step(120);
    CHECK(f.scene.System<DelayedDestroySystem>().pendingCount() == 0);
  }
}
