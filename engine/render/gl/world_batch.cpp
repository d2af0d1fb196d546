/*
 * Turns a scene into the vertex lists of one frame. Build walks the enabled mesh renderers, gets a
 * cached local-space mesh for each from LookOf, culls it against the camera and copies its parts
 * into world space, bending limbs by the pose PoseFor reads from the animator. Sprites and playing
 * effects then become flat quads. The counter generation_ ties this together: LookOf stamps the
 * look it hands out, and the sweep that ends Build erases looks without the current stamp, so the
 * sweep has to follow the renderer loop.
 */
#include "engine/render/gl/world_batch.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace hl {
namespace {

constexpr float kPi = 3.1415927f;
constexpr int kSeaCells = 64;

enum Role : std::uint8_t { kBody, kLeftLeg, kRightLeg, kLeftArm, kRightArm };

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Eases from 0 to 1 with no slope at either end. The clamp lets callers pass a time that runs on
// past the end: the result then holds at 1.
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// Angles in degrees about the model's x axis (negative lifts a limb forward) and the whole
// model's lift, lean and breathing, read from the animator's state and how long it has lasted.
struct Pose {
  float leg[2] = {0.f, 0.f};
  float arm[2] = {0.f, 0.f};
  float bob = 0.f;
  float lean = 0.f;    // about x, at the feet
  float fall = 0.f;    // about x, at the feet: lying on the back at -90
  float breath = 1.f;  // vertical scale of the body
};

// The first branch whose word occurs in the state name wins, so the order of the tests matters and
// the match is case-sensitive. A name that matches nothing gets the idle breathing.
Pose PoseFor(const Animator& animator, double sceneTime) {
  Pose pose;
  const std::string_view state = animator.state();
  const float t = animator.stateTime();
  if (Contains(state, "walk") || Contains(state, "run") || Contains(state, "move")) {
    const float rate = Contains(state, "run") ? 2.2f : 1.6f;
    const float s = std::sin(t * 2.f * kPi * rate);
    pose.leg[0] = 35.f * s;
    pose.leg[1] = -35.f * s;
    pose.arm[0] = -25.f * s;
    pose.arm[1] = 25.f * s;
    // The absolute value makes the body rise twice per stride, once for each leg.
    pose.bob = 0.05f * std::fabs(s);
  } else if (Contains(state, "fishing")) {
    if (Contains(state, "end")) {
      pose.arm[1] = -100.f * (1.f - Smooth(t / 0.5f));  // reel in and rest
    } else {
      // The arm goes from -140 to -30 degrees in 0.45 s and then stays there for as long as the
      // state lasts.
      pose.arm[1] = -140.f + 110.f * Smooth(t / 0.45f);  // the cast: up behind, then forward
      pose.lean = 8.f * Smooth(t / 0.45f);
    }
  } else if (Contains(state, "die") || Contains(state, "dead") || Contains(state, "death") ||
             Contains(state, "fall")) {
    pose.fall = -90.f * Smooth(t / 0.5f);
  } else if (Contains(state, "attack") || Contains(state, "hit") || Contains(state, "thuhoach") ||
             Contains(state, "chop") || Contains(state, "mine") || Contains(state, "harvest")) {
    // A swing every 0.6 s: raised high, then down and through.
    const float k = std::fmod(t, 0.6f) / 0.6f;
    // The two pieces meet at -150 degrees when k is 0.4, which is 0.24 s into the swing; the
    // second ends at +50.
    pose.arm[1] = k < 0.4f ? -150.f * Smooth(k / 0.4f) : -150.f + 200.f * Smooth((k - 0.4f) / 0.6f);
    pose.arm[0] = -20.f * Smooth(k);
    pose.lean = 10.f * std::sin(k * kPi);
  } else {
    // Runs on scene time, not state time, so entering the state does not restart the breath. One
    // breath takes 2.5 s.
    const float s = std::sin(static_cast<float>(sceneTime) * 2.f * kPi * 0.4f);
    pose.breath = 1.f + 0.025f * s;
    pose.arm[0] = 3.f * s;
    pose.arm[1] = -3.f * s;
  }
  return pose;
}

// Rotates about a line through the pivot: the pivot is moved to the origin, turned about x and
// moved back, so the pivot itself stays put.
Mat4 AboutX(Vec3 pivot, float degrees) {
  if (degrees == 0.f) return Mat4(1.f);
  return glm::translate(Mat4(1.f), pivot) * glm::rotate(Mat4(1.f), glm::radians(degrees), axis::kRight) *
         glm::translate(Mat4(1.f), -pivot);
}

void AppendTransformed(const std::vector<MeshVertex>& from, std::size_t begin, std::size_t end, const Mat4& m,
                       std::vector<MeshVertex>& out) {
  // Normals need the inverse transpose, since under uneven scale the plain matrix would tilt them
  // off their faces. The result is scaled back to unit length below.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
  for (std::size_t i = begin; i < end; ++i) {
    const MeshVertex& v = from[i];
    const Vec3 n = normals * v.normal;
    const float length = glm::length(n);
    out.push_back({Vec3(m * Vec4(v.position, 1.f)), length > 0.f ? n / length : v.normal, v.color});
  }
}

// Corners must run around the edge of the quad, because it is split along the diagonal from corner
// 0 to corner 2. Six vertices are written, each with the uv of its corner.
void AppendQuad(std::vector<FlatVertex>& out, const Vec3 corner[4], std::uint32_t color, FlatKind kind, float value) {
  const Vec2 uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) out.push_back({corner[i], uv[i], color, static_cast<float>(kind), value});
}

// A small hash for particle scatter: the same effect start always scatters the same way.
float Scatter(std::uint64_t seed, int index, int channel) {
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) * 0xBF58476D1CE4E5B9ull +
                    static_cast<std::uint64_t>(channel) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  // The low 24 bits fit a float exactly, and the division gives a value from 0 to 1 with both ends
  // included.
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// An even height along y and an even angle around it spread the directions evenly over the unit
// sphere. Uses channels 0 and 1 of the scatter, so callers take other channels for independent
// values.
Vec3 RandomDirection(std::uint64_t seed, int i) {
  const float z = Scatter(seed, i, 0) * 2.f - 1.f;
  const float a = Scatter(seed, i, 1) * 2.f * kPi;
  const float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

// The six planes of the camera's view volume, each as (normal, distance) with the inside
// positive.
struct Frustum {
  Vec4 planes[6];

  // A point is inside when -w <= x <= w, and likewise for y and z, in clip space, so each plane is
  // the last row plus or minus another row. glm indexes by column first, hence the swapped-looking
  // indices.
  explicit Frustum(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const Vec4 all[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) {
      // Dividing by the normal's length makes the plane distances true lengths, which Sees needs
      // to compare them with a radius.
      const float length = glm::length(Vec3(all[i]));
      planes[i] = length > 0.f ? all[i] / length : Vec4(0.f, 0.f, 0.f, 1.f);
    }
  }
  // False only when the sphere lies wholly behind one plane: a centre 3 behind with radius 2 is
  // out, with radius 4 it is in. A sphere just outside a corner may still pass, which costs some
  // vertices but loses nothing visible.
  bool Sees(Vec3 centre, float radius) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

struct Billboard {
  Vec3 right;
  Vec3 up;
};

// Keeps no particles between frames: each one's place, size and alpha are worked out afresh from
// the effect's elapsed time and a seeded scatter.
void AppendParticles(const ParticleSystem& effect, const Billboard& view, std::vector<FlatVertex>& out) {
  const std::string_view kind = effect.effect();
  const Vec3 origin = effect.transform().position();
  const Vec3 back = -effect.transform().forward();
  const float elapsed = effect.time();
  // The floor keeps the division by duration below finite when the effect's duration is 0.
  const float duration = std::max(effect.duration(), 0.05f);
  const std::uint64_t seed = effect.lastPlayFrame() * 131u + static_cast<std::uint64_t>(std::fabs(origin.x * 7.f + origin.z * 13.f));
  const bool big = Contains(kind, "explo") || Contains(kind, "burst");
  const int count = big ? 28 : 16;
  Color base = effect.color();
  for (int i = 0; i < count; ++i) {
    // Looping effects stream: each particle lives one duration, staggered.
    float life = elapsed / duration;
    // The scatter gives each particle its own phase. With a phase of 0.7, half a duration in, life
    // is 1.2 and wraps to 0.2.
    if (effect.loop()) life = std::fmod(life + Scatter(seed, i, 9), 1.f);
    if (life >= 1.f) continue;
    const float t = life * duration;
    const Vec3 dir = RandomDirection(seed, i);
    const float speed = 0.5f + Scatter(seed, i, 2);
    Vec3 at = origin;
    float size = 0.12f;
    float alpha = 1.f - life;
    if (big) {
      // Spreads fast and then hangs: the full distance is reached at two thirds of the life, while
      // the fade goes on.
      at += dir * (4.f * speed * Smooth(life * 1.5f));
      size = 0.45f * (1.f - life) + 0.1f;
    } else if (Contains(kind, "smoke") || Contains(kind, "dust") || Contains(kind, "trail")) {
      at += Vec3(dir.x, std::fabs(dir.y) * 0.5f + 0.6f, dir.z) * (speed * t * 1.2f);
      // Streaming smoke is left behind its object: a rocket's trail.
      if (effect.loop()) at += back * (t * 4.f);
      size = 0.25f + 0.6f * life;
      alpha *= 0.6f;
    } else if (Contains(kind, "splash")) {
      // A thrown arc: at speed 1 with dir.y 0 the height is 3t - 4.5t², which peaks at 0.5 after a
      // third of a second.
      at += Vec3(dir.x * 1.5f, 3.f + dir.y, dir.z * 1.5f) * (speed * t) + Vec3(0.f, -4.5f * t * t, 0.f);
      size = 0.14f;
    } else if (Contains(kind, "wake")) {
      at += back * (t * 3.f) + Vec3(dir.x, 0.f, dir.z) * (t * 1.2f * speed);
      // Overrides whatever height the backward drift added, so the wake stays level just above its
      // origin.
      at.y = origin.y + 0.05f;
      size = 0.3f + 0.5f * life;
      alpha *= 0.7f;
    } else if (Contains(kind, "heal")) {
      const float a = Scatter(seed, i, 3) * 2.f * kPi + t * 3.f;
      at += Vec3(std::cos(a) * 0.6f, t * 1.5f * speed, std::sin(a) * 0.6f);
      size = 0.16f;
    } else if (Contains(kind, "fire")) {
      at += Vec3(dir.x * 0.3f, t * 1.6f * speed, dir.z * 0.3f);
      size = 0.3f * (1.f - life) + 0.05f;
    } else {  // sparkles and anything unnamed
      at += dir * (1.6f * speed * Smooth(life * 2.f));
      size = 0.14f * (0.6f + 0.4f * std::sin(t * 30.f + static_cast<float>(i)));
    }
    Color c = base;
    c.a = std::clamp(base.a * alpha, 0.f, 1.f);
    // Size is half the quad's side, and the camera's axes span it, so particles face the camera.
    const Vec3 r = view.right * size, u = view.up * size;
    const Vec3 corner[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
    AppendQuad(out, corner, PackColor(c), FlatKind::Particle, 0.f);
  }
}

}  // namespace

// The cached mesh is reused only while the part list and the water flag are unchanged, since both
// decide the triangles. A look with no vertices is rebuilt on each call. The stamp is set before
// the early return and again after the reset, which wipes it.
WorldBatcher::Look& WorldBatcher::LookOf(const MeshRenderer& renderer, bool water) {
  Look& look = looks_[&renderer];
  look.seen = generation_;
  if (look.parts == renderer.parts() && look.water == water && !look.vertices.empty()) return look;
  look = Look{};
  look.parts = renderer.parts();
  look.water = water;
  look.seen = generation_;
  for (const LookPart& part : look.parts) {
    look.partStart.push_back(static_cast<std::uint32_t>(look.vertices.size()));
    look.partTransparent.push_back(part.color.a < 0.99f);
    if (water && part.shape == Primitive::Plane) {
      AppendGrid(part, kSeaCells, look.vertices);
    } else {
      AppendLookPart(part, look.vertices);
    }
  }
  // One extra entry closes the last part, so part p covers partStart[p] up to partStart[p + 1]
  // with no special case.
  look.partStart.push_back(static_cast<std::uint32_t>(look.vertices.size()));
  if (!look.vertices.empty()) {
    look.boundsMin = look.boundsMax = look.vertices.front().position;
    for (const MeshVertex& v : look.vertices) {
      look.boundsMin = glm::min(look.boundsMin, v.position);
      look.boundsMax = glm::max(look.boundsMax, v.position);
    }
  }
  look.sphereCentre = (look.boundsMin + look.boundsMax) * 0.5f;
  // Poses swing limbs a little outside the standing box.
  look.sphereRadius = glm::length(look.boundsMax - look.boundsMin) * 0.5f * 1.3f;
  // Limbs are told apart by where they sit: legs low and to the side, arms at shoulder height
  // and furthest out; a held tool goes with the arm on its side.
  const float height = std::max(look.boundsMax.y, 1e-3f);
  // The floor keeps the arm test below from passing for a part on the centre line of a look with
  // no width, where 0 >= 0 would hold.
  const float halfWidth = std::max(std::max(-look.boundsMin.x, look.boundsMax.x), 1e-3f);
  for (const LookPart& part : look.parts) {
    const Vec3 c = part.offset;
    std::uint8_t role = kBody;
    Vec3 pivot = c;
    const float top = c.y + part.size.y * 0.5f;
    // With height 2 and half width 0.5, a part at x -0.15, y 0.4 is a left leg (0.4 < 0.66), and
    // one at x 0.4, y 1.2 is a right arm. A leg hinges at its own top.
    if (c.y < 0.33f * height && std::fabs(c.x) > 0.05f * halfWidth) {
      role = c.x < 0.f ? kLeftLeg : kRightLeg;
      pivot = {c.x, top, c.z};
    } else if (c.y >= 0.33f * height && c.y <= 0.85f * height && std::fabs(c.x) >= 0.5f * halfWidth) {
      role = c.x < 0.f ? kLeftArm : kRightArm;
      // The hinge sits at depth 0, not at the part's own z, so a tool held out in front swings
      // around the body's shoulder line.
      pivot = {c.x, std::min(top, 0.8f * height), 0.f};
    }
    look.partRole.push_back(role);
    look.partPivot.push_back(pivot);
  }
  return look;
}

void WorldBatcher::Build(Scene& scene, const Camera& camera, WorldBatch& batch) {
  // Has to step before the first LookOf call, or this frame's stamps would equal the last frame's
  // and the sweep would keep dead looks.
  ++generation_;
  batch.sea.clear();
  batch.opaque.clear();
  batch.transparent.clear();
  batch.shadows.clear();
  batch.sprites.clear();
  batch.particles.clear();
  batch.cameraPosition = camera.transform().position();
  const Billboard view{camera.transform().right(), camera.transform().up()};
  // Built from projection times view, so the planes are in world space and take world-space
  // spheres.
  const Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
  const double now = scene.time();
  culled_ = 0;

  for (MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    GameObject& object = renderer->gameObject();
    const bool water = object.layer() == kWaterLayer;
    Look& look = LookOf(*renderer, water);
    if (look.vertices.empty()) continue;
    const Mat4 world = object.transform().localToWorldMatrix();
    if (water) {
      // Water goes in whole and skips culling, posing and the shadow.
      AppendTransformed(look.vertices, 0, look.vertices.size(), world, batch.sea);
      continue;
    }
    const Vec3 scale = object.transform().lossyScale();
    // The largest axis scale keeps the sphere around the mesh under uneven scale; the test adds
    // half a unit of slack. A culled look was already stamped, so it stays cached, but its shadow
    // is dropped with it.
    const float largest = std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
    if (!frustum.Sees(Vec3(world * Vec4(look.sphereCentre, 1.f)), look.sphereRadius * largest + 0.5f)) {
      ++culled_;
      continue;
    }
    Mat4 body = world;
    Pose pose;
    const Animator* animator = object.GetComponent<Animator>();
    if (animator && animator->enabled()) {
      pose = PoseFor(*animator, now);
      // Read right to left: the model tips about its local origin, is lifted by the bob, then
      // placed in the world, so the bob scales with the object.
      body = world * glm::translate(Mat4(1.f), Vec3(0.f, pose.bob, 0.f)) * AboutX(Vec3(0.f), pose.fall + pose.lean);
    }
    for (std::size_t p = 0; p < look.parts.size(); ++p) {
      Mat4 m = body;
      switch (look.partRole[p]) {
        case kLeftLeg: m = body * AboutX(look.partPivot[p], pose.leg[0]); break;
        case kRightLeg: m = body * AboutX(look.partPivot[p], pose.leg[1]); break;
        case kLeftArm: m = body * AboutX(look.partPivot[p], pose.arm[0]); break;
        case kRightArm: m = body * AboutX(look.partPivot[p], pose.arm[1]); break;
        default:
          // Only body parts stretch with the breath; limbs keep their size.
          if (pose.breath != 1.f) m = body * glm::scale(Mat4(1.f), Vec3(1.f, pose.breath, 1.f));
          break;
      }
      AppendTransformed(look.vertices, look.partStart[p], look.partStart[p + 1], m,
                        look.partTransparent[p] ? batch.transparent : batch.opaque);
    }
    // A soft round shadow under anything that stands on the ground and is not the ground.
    const Vec3 extent = (look.boundsMax - look.boundsMin) * glm::abs(scale);
    const float width = std::max(extent.x, extent.z);
    // Wide looks such as ground, and flat ones, get no shadow. The extent comes from the local box
    // and scale, so turning the object does not change it. A one-unit crate gets a half side of
    // 0.6.
    if (width < 8.f && extent.y > 0.15f && (animator || width > 0.05f)) {
      const Vec3 at = object.transform().position() + Vec3(0.f, 0.03f, 0.f);
      const float r = 0.55f * width + 0.05f;
      const Vec3 corner[4] = {at + Vec3(-r, 0.f, -r), at + Vec3(r, 0.f, -r), at + Vec3(r, 0.f, r), at + Vec3(-r, 0.f, r)};
      AppendQuad(batch.shadows, corner, PackColor({0.f, 0.f, 0.f, 0.35f}), FlatKind::Shadow, 0.f);
    }
  }

  for (SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    if (!sprite->enabled()) continue;
    const Mat4 world = sprite->transform().localToWorldMatrix();
    const Vec2 h = sprite->size() * 0.5f;
    const Vec3 corner[4] = {Vec3(world * Vec4(-h.x, -h.y, 0.f, 1.f)), Vec3(world * Vec4(h.x, -h.y, 0.f, 1.f)),
                            Vec3(world * Vec4(h.x, h.y, 0.f, 1.f)), Vec3(world * Vec4(-h.x, h.y, 0.f, 1.f))};
    const Material& material = sprite->material();
    FlatKind kind = FlatKind::Plain;
    float value = 0.f;
    // A material holding both floats is drawn as a ring, because this test comes first.
    if (material.HasFloat("_Arc2")) {
      kind = FlatKind::Ring;
      value = material.GetFloat("_Arc2");
    } else if (material.HasFloat("_Cutoff")) {
      kind = FlatKind::Bar;
      value = material.GetFloat("_Cutoff");
    }
    AppendQuad(batch.sprites, corner, PackColor(sprite->color()), kind, value);
  }

  for (ParticleSystem* effect : scene.FindObjectsOfType<ParticleSystem>()) {
    if (effect->isPlaying()) AppendParticles(*effect, view, batch.particles);
  }

  // Looks whose renderer is gone this frame go too.
  for (auto it = looks_.begin(); it != looks_.end();) {
    // Disabled renderers never reached LookOf this frame, so their looks are dropped too and
    // rebuilt when they return.
    it = it->second.seen == generation_ ? std::next(it) : looks_.erase(it);
  }
}

}  // namespace hl
