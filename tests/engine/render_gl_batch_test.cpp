/*
 * Tests how looks written as text become triangles and how WorldBatcher sorts a scene into draw
 * lists, all by reading the lists on the CPU. Part and AppendLookPart cover single solids, while
 * World holds a scene, a camera and a batcher for the rest. A test changes the scene, usually
 * steps it, calls Build and then inspects the batch. Placed redoes the shader's matrix work, so
 * the tests can compare positions in the world instead of raw buffers.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/look_mesh.h"
#include "engine/render/gl/world_batch.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "tests/engine/render_support.h"

using namespace hl;

namespace {

// Parses one part and stops the test with the parser's reason if the text is wrong, so callers can
// use the result without a check.
LookPart Part(const char* text) {
  std::string why;
  const auto part = ParseLookPart(text, why);
  REQUIRE_MESSAGE(part, why);
  return *part;
}

struct World {
  // Declared first, so it is constructed before the scene and camera and destroyed after them.
  render_test::ScreenSize screen{540, 960};
  Scene scene;
  Camera* camera = nullptr;
  WorldBatcher batcher;
  WorldBatch batch;

  World() {
    GameObject* eye = scene.CreateGameObject("Main Camera");
    eye->SetTag(Camera::kMainCameraTag);
    eye->transform().SetPosition({0.f, 10.f, -10.f});
    eye->transform().LookAt({0.f, 0.f, 0.f});
    camera = eye->AddComponent<Camera>();
  }
  MeshRenderer* Mesh(const char* name, std::vector<std::string> parts) {
    auto* renderer = scene.CreateGameObject(name)->AddComponent<MeshRenderer>();
    renderer->SetParts(std::move(parts));
    return renderer;
  }
  // Refills the same batch on each call, so anything a test wants to compare across builds has to
  // be taken out before the next one.
  void Build() { batcher.Build(scene, *camera, batch); }
};

// The corners a list of draws puts in the world, placed as the world shader places them: each
// instance's matrix rows, a posed model's limb by limb.
std::vector<Vec3> Placed(const World& world, const std::vector<MeshDraw>& draws) {
  std::vector<Vec3> out;
  const std::vector<LookVertex>& vertices = world.batcher.meshVertices();
  const std::vector<Vec4>& rows = world.batch.matrices;
  for (const MeshDraw& d : draws) {
    for (std::uint32_t instance = 0; instance < d.instances; ++instance) {
      for (std::uint32_t i = d.first; i < d.first + d.count; ++i) {
        const LookVertex& v = vertices[i];
        // The clamp lets one formula serve both kinds of draw: with a stride of 1 every corner
        // uses matrix 0 whatever its limb, while a posed model picks one matrix per limb. The
        // stride must be at least 1, as the subtraction is unsigned.
        const std::uint32_t limb = std::min(static_cast<std::uint32_t>(v.limb), d.stride - 1);
        // Each matrix takes three rows. With firstMatrix 5, stride 1, instance 1 and limb 0 this
        // gives 3 * (5 + 1 + 0) = 18, so rows 18 to 20 are used.
        const std::size_t m = 3 * (d.firstMatrix + instance * d.stride + limb);
        REQUIRE(m + 2 < rows.size());
        // The fourth component is 1 so that each row's last value, the translation, is added in
        // the dot product.
        const Vec4 p(v.position, 1.f);
        out.emplace_back(glm::dot(rows[m], p), glm::dot(rows[m + 1], p), glm::dot(rows[m + 2], p));
      }
    }
  }
  return out;
}

float HighestPoint(const std::vector<Vec3>& corners) {
  // The start value lies below anything the tests place; an empty list returns it unchanged, which
  // would pass an upper bound, so height checks rely on something having been drawn.
  float top = -1e9f;
  for (const Vec3& c : corners) top = std::max(top, c.y);
  return top;
}

}  // namespace

TEST_CASE("every solid fills its box about its centre, with unit normals facing outwards") {
  const struct {
    const char* text;
    std::size_t triangles;  // exact where the shape fixes it, else 0
  } cases[] = {
      {"box 2 4 6 at 1 2 3", 12},
      {"plane 2 0 6 at 1 2 3", 2},
      {"sphere 2 4 6 at 1 2 3", 0},
      {"capsule 2 4 6 at 1 2 3", 0},
      {"cylinder 2 4 6 at 1 2 3", 0},
      {"cone 2 4 6 at 1 2 3", 0},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    CAPTURE(text);
    const LookPart part = Part(c.text);
    std::vector<MeshVertex> out;
    AppendLookPart(part, out);
    REQUIRE(out.size() % 3 == 0);
    REQUIRE(!out.empty());
    if (c.triangles) CHECK(out.size() / 3 == c.triangles);
    // Starting inside out lets the first corner set both bounds.
    Vec3 low(1e9f), high(-1e9f);
    for (std::size_t i = 0; i < out.size(); i += 3) {
      const Vec3 centroid = (out[i].position + out[i + 1].position + out[i + 2].position) / 3.f;
      for (std::size_t k = i; k < i + 3; ++k) {
        low = glm::min(low, out[k].position);
        high = glm::max(high, out[k].position);
        CHECK(glm::length(out[k].normal) == doctest::Approx(1.f));
      }
      // The direction from the solid's centre to the triangle's middle must agree with the normal.
      // The small negative bound allows for rounding, and a plane is left out because it passes
      // through its own centre.
      if (part.shape != Primitive::Plane) CHECK(glm::dot(out[i].normal, centroid - part.offset) >= -1e-4f);
    }
    const Vec3 half = part.size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
      CAPTURE(axis);
      // For the box this means 1 + 1, 2 + 2 and 3 + 3, so its highest corner is (2, 4, 6) and its
      // lowest is the origin.
      CHECK(high[axis] == doctest::Approx(part.offset[axis] + half[axis]).epsilon(0.01));
      // For the round shapes the low side is checked on y alone, after this loop; along x and z
      // only the high side is required to touch the box.
      if (part.shape != Primitive::Sphere && part.shape != Primitive::Capsule && part.shape != Primitive::Cylinder &&
          part.shape != Primitive::Cone) {
        CHECK(low[axis] == doctest::Approx(part.offset[axis] - half[axis]).epsilon(0.01));
      }
    }
    CHECK(low.y == doctest::Approx(part.offset.y - half.y).epsilon(0.01));
    CHECK(out.front().color == PackColor(part.color));
  }
}

TEST_CASE("a part's rotation turns its solid and a plane faces up") {
  std::vector<MeshVertex> out;
  AppendLookPart(Part("cylinder 0.2 4 rot 0 0 90"), out);
  Vec3 high(-1e9f);
  // Taking absolute values measures the reach from the centre to either side: a height of 4 turned
  // about z gives 2 along x, and the 0.2 width gives about 0.1 along y.
  for (const MeshVertex& v : out) high = glm::max(high, glm::abs(v.position));
  CHECK(high.x == doctest::Approx(2.f).epsilon(0.01));  // lying along x
  CHECK(high.y < 0.2f);
  out.clear();
  AppendLookPart(Part("plane 3"), out);
  for (const MeshVertex& v : out) CHECK(v.normal.y == doctest::Approx(1.f));
  // Red sits in the lowest byte and alpha in the highest. The 0.5 for blue becomes 127.5, which
  // rounds to 128, or 0x80, and green adds nothing.
  CHECK(PackColor({1.f, 0.f, 0.5f, 1.f}) == (0xFFu | 0x80u << 16 | 0xFFu << 24));
}

TEST_CASE("the world goes into the list that draws it: sea, solid, see-through, bars, rings, effects") {
  World world;
  // One renderer feeds two lists: the grey box is solid, while the sphere's last two digits give
  // it an alpha of 0x80 and make it see-through.
  world.Mesh("Rock", {"box 1 at 0 0.5 0 #808080", "sphere 0.5 at 0 1.2 0 #ffffff80"});
  MeshRenderer* water = world.Mesh("Water", {"plane 100 0 100 #2060a0"});
  water->gameObject().SetLayer(WorldBatcher::kWaterLayer);
  MeshRenderer* hidden = world.Mesh("Hidden", {"box 1"});
  // An inactive object and, below, a disabled renderer are two separate ways to be hidden; neither
  // may add to the opaque list or the shadows.
  hidden->gameObject().SetActive(false);
  MeshRenderer* off = world.Mesh("Off", {"box 1"});
  off->SetEnabled(false);

  auto* bar = world.scene.CreateGameObject("Bar")->AddComponent<SpriteRenderer>();
  // The material value that is set decides the kind of sprite: _Cutoff makes a bar and _Arc2 a
  // ring, and the number itself travels on in the vertices.
  bar->material().SetFloat("_Cutoff", 0.25f);
  auto* ring = world.scene.CreateGameObject("Ring")->AddComponent<SpriteRenderer>();
  ring->material().SetFloat("_Arc2", 120.f);
  auto* effect = world.scene.CreateGameObject("Sparkle")->AddComponent<ParticleSystem>();
  effect->SetDuration(1.f);
  world.scene.Step();

  world.Build();
  REQUIRE(world.batch.opaque.size() == 1);
  // A box has 12 triangles of 3 corners each, so 36 corners also prove that the two hidden boxes
  // stayed out.
  CHECK(world.batch.opaque[0].count == 36);
  CHECK(world.batch.opaque[0].instances == 1);
  CHECK(Placed(world, world.batch.transparent).size() > 36);
  REQUIRE(world.batch.sea.size() == 1);
  CHECK(world.batch.sea[0].count > 1000);  // a grid fine enough for swells
  // Six corners are the two triangles of a single quad.
  CHECK(world.batch.shadows.size() == 6);  // under the rock, not under the sea
  // Two quads of 6 corners each: the bar takes 0 to 5 and the ring 6 to 11.
  REQUIRE(world.batch.sprites.size() == 12);
  CHECK(world.batch.sprites[0].kind == static_cast<float>(FlatKind::Bar));
  CHECK(world.batch.sprites[0].value == doctest::Approx(0.25f));
  CHECK(world.batch.sprites[6].kind == static_cast<float>(FlatKind::Ring));
  CHECK(world.batch.sprites[6].value == doctest::Approx(120.f));
  CHECK(world.batch.particles.empty());

  effect->Play();
  world.scene.Step(10);
  world.Build();
  CHECK(!world.batch.particles.empty());
  // That makes 70 frames since Play, past the effect's one second, so its particles must be gone
  // as well.
  world.scene.Step(60);
  world.Build();
  CHECK(world.batch.particles.empty());
}

TEST_CASE("a look is built once, shared by the renderers with the same parts, and forgotten with them") {
  World world;
  MeshRenderer* rock = world.Mesh("Rock", {"box 1"});
  MeshRenderer* twin = world.Mesh("Twin", {"box 1"});
  twin->transform().SetPosition({3.f, 0.f, 0.f});
  world.Build();
  CHECK(world.batcher.cachedLooks() == 1);
  REQUIRE(world.batch.opaque.size() == 1);
  CHECK(world.batch.opaque[0].instances == 2);  // one draw for both
  const std::size_t built = world.batcher.meshVertices().size();
  world.Build();
  CHECK(world.batcher.meshVertices().size() == built);  // nothing built again

  rock->SetParts({"box 1 2 1"});
  world.Build();
  // The twin still uses the old parts, so the old look has to stay beside the new one.
  CHECK(world.batcher.cachedLooks() == 2);
  // The new box is 2 high about its centre and tops out at 1; the twin alone would reach only 0.5.
  CHECK(HighestPoint(Placed(world, world.batch.opaque)) == doctest::Approx(1.f));  // the new parts show
  world.scene.Destroy(&rock->gameObject());
  world.scene.Destroy(&twin->gameObject());
  world.scene.Step();
  world.Build();
  CHECK(world.batcher.cachedLooks() == 0);
  CHECK(world.batch.opaque.empty());
}

TEST_CASE("looks that come and go leave the vertex list no larger than what lives needs") {
  World world;
  MeshRenderer* keep = nullptr;
  for (int round = 0; round < 40; ++round) {
    // The size changes every round, so no two passing spheres share a look and 40 different ones
    // go through the batcher.
    MeshRenderer* passing = world.Mesh("Passing", {"sphere " + std::to_string(1 + round) + " #00ff00"});
    // The look that stays is built after one that goes, so packing the list moves it.
    if (!keep) keep = world.Mesh("Keep", {"box 1 #ff0000"});
    world.Build();
    world.scene.Destroy(&passing->gameObject());
    world.scene.Step();
  }
  world.Build();
  CHECK(world.batcher.cachedLooks() == 1);
  std::vector<MeshVertex> sphere;
  AppendLookPart(Part("sphere 1"), sphere);
  // The bound is half of what 40 such spheres take, which leaves room for dead looks that have not
  // been packed away yet.
  CHECK(world.batcher.meshVertices().size() < 40 * sphere.size() / 2);  // far less than all that passed
  const std::vector<Vec3> placed = Placed(world, world.batch.opaque);
  REQUIRE(placed.size() == 36);
  // A draw still pointing at the box's old place in the vertex list would pick up other corners,
  // and the top would not be 0.5.
  CHECK(HighestPoint(placed) == doctest::Approx(0.5f));
}

TEST_CASE("a model shows its animator's state: walking moves the legs, a fall lays it down") {
  const std::vector<std::string> body = {
      "capsule 0.2 0.8 at -0.15 0.4 0", "capsule 0.2 0.8 at 0.15 0.4 0",  // legs
      "capsule 0.5 0.8 at 0 1.2 0",                                       // body
      "capsule 0.15 0.6 at -0.4 1.2 0", "capsule 0.15 0.6 at 0.4 1.2 0",  // arms
      "sphere 0.4 at 0 1.8 0"};
  // Measures how far the legs reach along z, to the front or the back. Below y = 0.5 there is
  // nothing but legs on the standing model, since the arms start at 0.9 and the body at 0.8.
  const auto legsForward = [](const std::vector<Vec3>& corners) {
    float z = 0.f;
    for (const Vec3& c : corners) {
      if (c.y < 0.5f) z = std::max(z, std::fabs(c.z));
    }
    return z;
  };
  World world;
  MeshRenderer* hero = world.Mesh("Hero", body);
  auto* animator = hero->gameObject().AddComponent<Animator>();
  world.scene.Step(10);
  world.Build();
  const float standingReach = legsForward(Placed(world, world.batch.opaque));
  const float standingHeight = HighestPoint(Placed(world, world.batch.opaque));
  // The head is centred at 1.8 with a radius of 0.2, so the standing model tops out at 2.
  CHECK(standingHeight == doctest::Approx(2.f).epsilon(0.05));

  animator->SetTrigger("walk");
  world.scene.Step(9);  // a quarter of a stride
  world.Build();
  CHECK(legsForward(Placed(world, world.batch.opaque)) > standingReach + 0.1f);

  animator->SetTrigger("die");
  world.scene.Step(60);
  world.Build();
  // Lying down, the model is about as high as its body is thick, 0.5, instead of 2.
  CHECK(HighestPoint(Placed(world, world.batch.opaque)) < 0.6f);
}

TEST_CASE("a rocket's streaming smoke is left behind it") {
  World world;
  GameObject* rocket = world.scene.CreateGameObject("Rocket");
  // The rocket faces along x and is not moved, so smoke left behind it must drift towards negative
  // x.
  rocket->transform().SetForward({1.f, 0.f, 0.f});
  auto* smoke = rocket->AddComponent<ParticleSystem>();
  smoke->SetEffect("smoke");
  smoke->SetLoop(true);
  smoke->SetDuration(2.f);
  smoke->Play();
  world.scene.Step(90);
  world.Build();
  REQUIRE(!world.batch.particles.empty());
  float behind = 0.f, ahead = 0.f;
  // Counts corners rather than particles, which does not matter for a ratio. Those within 0.5 of
  // the rocket count for neither side, as fresh smoke there says nothing about its direction.
  for (const FlatVertex& v : world.batch.particles) {
    if (v.position.x < -0.5f) behind += 1.f;
    if (v.position.x > 0.5f) ahead += 1.f;
  }
  CHECK(behind > 3.f * ahead);
}
