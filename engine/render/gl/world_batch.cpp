/*
 * Turns the scene's enabled mesh renderers and sprites and its playing particle effects into
 * vertex lists, placements and draw records for one camera. Mesh geometry lives on between frames
 * as looks: renderers with equal parts share one, counted by its users, while shadow, sprite and
 * particle quads are made afresh by each Build. Build first compacts the vertex list, then finds
 * or makes each renderer's look, gathers placements under it, and turns those into one draw per
 * look and way of drawing. It ends by releasing the looks of renderers it did not meet, which the
 * generation stamp tells apart.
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
// Quads along each side of a water plane, so that the surface has inner corners for a vertex
// shader to move.
constexpr int kSeaCells = 64;

// Left is negative x in the model's space. Limb 0 of every look has the role kBody.
enum Role : std::uint8_t { kBody, kLeftLeg, kRightLeg, kLeftArm, kRightArm };

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Eases in and out: 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp lets callers pass a time
// that runs on past the end, so a finished movement holds its last value.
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

// The state's name is searched for words, case sensitive, and the first branch that matches wins:
// a name with both "run" and "attack" runs. A name that matches nothing gets the resting pose.
Pose PoseFor(const Animator& animator, double sceneTime) {
  Pose pose;
  const std::string_view state = animator.state();
  const float t = animator.stateTime();
  if (Contains(state, "walk") || Contains(state, "run") || Contains(state, "move")) {
    const float rate = Contains(state, "run") ? 2.2f : 1.6f;
    const float s = std::sin(t * 2.f * kPi * rate);
    // Each arm swings against the leg on its own side. With s = 1 the left leg is at 35 degrees
    // and the left arm at -25; the bob uses the absolute value, so the body rises twice a cycle,
    // once per step.
    pose.leg[0] = 35.f * s;
    pose.leg[1] = -35.f * s;
    pose.arm[0] = -25.f * s;
    pose.arm[1] = 25.f * s;
    pose.bob = 0.05f * std::fabs(s);
  } else if (Contains(state, "fishing")) {
    if (Contains(state, "end")) {
      // From -100 degrees at the start through -50 at 0.25 s to rest at 0.5 s, where it stays.
      pose.arm[1] = -100.f * (1.f - Smooth(t / 0.5f));  // reel in and rest
    } else {
      // Goes from -140 to -30 degrees in 0.45 s and then holds there for as long as the state
      // lasts.
      pose.arm[1] = -140.f + 110.f * Smooth(t / 0.45f);  // the cast: up behind, then forward
      pose.lean = 8.f * Smooth(t / 0.45f);
    }
  } else if (Contains(state, "die") || Contains(state, "dead") || Contains(state, "death") ||
             Contains(state, "fall")) {
    // Flat on the back after half a second, and kept there by the clamp in Smooth.
    pose.fall = -90.f * Smooth(t / 0.5f);
  } else if (Contains(state, "attack") || Contains(state, "hit") || Contains(state, "thuhoach") ||
             Contains(state, "chop") || Contains(state, "mine") || Contains(state, "harvest")) {
    // A swing every 0.6 s: raised high, then down and through.
    const float k = std::fmod(t, 0.6f) / 0.6f;
    // Both halves meet at -150 when k is 0.4, so the arm does not jump at the top. At t = 0.9, k
    // is 0.5 and the arm is at about -135, on its way to 50 at the end of the swing.
    pose.arm[1] = k < 0.4f ? -150.f * Smooth(k / 0.4f) : -150.f + 200.f * Smooth((k - 0.4f) / 0.6f);
    pose.arm[0] = -20.f * Smooth(k);
    pose.lean = 10.f * std::sin(k * kPi);
  } else {
    // Breathing follows the scene's clock, not the state's, so it does not restart when the state
    // changes. One breath takes 2.5 s.
    const float s = std::sin(static_cast<float>(sceneTime) * 2.f * kPi * 0.4f);
    pose.breath = 1.f + 0.025f * s;
    pose.arm[0] = 3.f * s;
    pose.arm[1] = -3.f * s;
  }
  return pose;
}

// Read from right to left: the pivot moves to the origin, the turn happens there, and the pivot
// moves back, so the pivot itself stays still.
Mat4 AboutX(Vec3 pivot, float degrees) {
  if (degrees == 0.f) return Mat4(1.f);
  return glm::translate(Mat4(1.f), pivot) * glm::rotate(Mat4(1.f), glm::radians(degrees), axis::kRight) *
         glm::translate(Mat4(1.f), -pivot);
}

// A placement as the shader reads it: the three rows of its affine matrix.
void AppendRows(const Mat4& m, std::vector<Vec4>& out) {
  // glm stores columns, so a row is picked across m[0] to m[3]. The last row of an affine matrix
  // is 0, 0, 0, 1 and is left out; Build relies on exactly three Vec4 per placement when it
  // counts.
  for (int row = 0; row < 3; ++row) out.emplace_back(m[0][row], m[1][row], m[2][row], m[3][row]);
}

// One FNV-1a step per byte, so the result depends on the order of the data as well as its content.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

// Fields are hashed one at a time so that padding inside a part cannot change the key. The two
// starting values keep water and solid looks apart. Equal keys only suggest equal parts; LookFor
// still compares them.
std::uint64_t KeyOf(const std::vector<LookPart>& parts, bool water) {
  std::uint64_t hash = water ? 0xCBF29CE484222325ull : 0x84222325CBF29CE4ull;
  for (const LookPart& part : parts) {
    const int shape = static_cast<int>(part.shape);
    hash = Mix(hash, &shape, sizeof shape);
    hash = Mix(hash, &part.size, sizeof part.size);
    hash = Mix(hash, &part.offset, sizeof part.offset);
    hash = Mix(hash, &part.rotation, sizeof part.rotation);
    hash = Mix(hash, &part.color, sizeof part.color);
  }
  return hash;
}

// Corners must go round the edge in order, since the two triangles share the diagonal from 0 to 2.
// No index list is used, so each quad adds six vertices, all with the same colour, kind and value.
void AppendQuad(std::vector<FlatVertex>& out, const Vec3 corner[4], std::uint32_t color, FlatKind kind, float value) {
  const Vec2 uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) out.push_back({corner[i], uv[i], color, static_cast<float>(kind), value});
}

// A small hash for particle scatter: the same effect start always scatters the same way.
float Scatter(std::uint64_t seed, int index, int channel) {
  // Unsigned overflow wraps, which the mixing depends on. Callers use a different channel for each
  // property of a particle so that its values do not follow one another.
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) * 0xBF58476D1CE4E5B9ull +
                    static_cast<std::uint64_t>(channel) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  // The low 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// An even height and an even angle spread directions evenly over the sphere. The height goes into
// y, and the max keeps rounding from putting a negative number under the root.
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

  // A point is inside when its clip x, y and z lie between -w and w, so each plane is the last row
  // plus or minus another one.
  explicit Frustum(const Mat4& m) {
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const Vec4 all[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) {
      // Dividing by the normal's length makes distances world units, which Sees needs to compare
      // them with a radius. A plane without a normal becomes one that rejects nothing.
      const float length = glm::length(Vec3(all[i]));
      planes[i] = length > 0.f ? all[i] / length : Vec4(0.f, 0.f, 0.f, 1.f);
    }
  }
  // Rejects a sphere only when it lies wholly behind one plane: at distance -3, radius 2 is out
  // and radius 4 stays. A sphere near a corner of the volume may pass though it is out of view,
  // which costs a draw but loses no object.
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

// Nothing is stored per particle: place, size and fade are worked out from the effect's time and
// the seed on each call.
void AppendParticles(const ParticleSystem& effect, const Billboard& view, std::vector<FlatVertex>& out) {
  const std::string_view kind = effect.effect();
  const Vec3 origin = effect.transform().position();
  const Vec3 back = -effect.transform().forward();
  const float elapsed = effect.time();
  // The floor keeps the division by duration below from dividing by zero.
  const float duration = std::max(effect.duration(), 0.05f);
  // The place is part of the seed so that effects started in the same frame can scatter
  // differently. Frame 10 at x = 1, z = 2 gives 1310 + 33 = 1343.
  const std::uint64_t seed = effect.lastPlayFrame() * 131u + static_cast<std::uint64_t>(std::fabs(origin.x * 7.f + origin.z * 13.f));
  const bool big = Contains(kind, "explo") || Contains(kind, "burst");
  const int count = big ? 28 : 16;
  Color base = effect.color();
  for (int i = 0; i < count; ++i) {
    // Looping effects stream: each particle lives one duration, staggered.
    float life = elapsed / duration;
    // With a duration of 2, a time of 3 and a stagger of 0.25, life is 1.75 and wraps to 0.75.
    // Without looping all particles share one life, so the effect adds nothing once its duration
    // is over.
    if (effect.loop()) life = std::fmod(life + Scatter(seed, i, 9), 1.f);
    if (life >= 1.f) continue;
    const float t = life * duration;
    const Vec3 dir = RandomDirection(seed, i);
    const float speed = 0.5f + Scatter(seed, i, 2);
    Vec3 at = origin;
    float size = 0.12f;
    float alpha = 1.f - life;
    if (big) {
      // Flies out 2 to 6 units, depending on speed, and gets there at two thirds of its life;
      // after that it only shrinks and fades.
      at += dir * (4.f * speed * Smooth(life * 1.5f));
      size = 0.45f * (1.f - life) + 0.1f;
    } else if (Contains(kind, "smoke") || Contains(kind, "dust") || Contains(kind, "trail")) {
      // The absolute value keeps the drift upward whichever way the direction points.
      at += Vec3(dir.x, std::fabs(dir.y) * 0.5f + 0.6f, dir.z) * (speed * t * 1.2f);
      // Streaming smoke is left behind its object: a rocket's trail.
      if (effect.loop()) at += back * (t * 4.f);
      size = 0.25f + 0.6f * life;
      alpha *= 0.6f;
    } else if (Contains(kind, "splash")) {
      at += Vec3(dir.x * 1.5f, 3.f + dir.y, dir.z * 1.5f) * (speed * t) + Vec3(0.f, -4.5f * t * t, 0.f);
      size = 0.14f;
    } else if (Contains(kind, "wake")) {
      at += back * (t * 3.f) + Vec3(dir.x, 0.f, dir.z) * (t * 1.2f * speed);
      // Set after the drift, so the wake stays level just above the effect's origin.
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
      // The index shifts the phase, so sparkles twinkle out of step, between a fifth of full size
      // and full size.
      size = 0.14f * (0.6f + 0.4f * std::sin(t * 30.f + static_cast<float>(i)));
    }
    Color c = base;
    c.a = std::clamp(base.a * alpha, 0.f, 1.f);
    const Vec3 r = view.right * size, u = view.up * size;
    const Vec3 corner[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
    AppendQuad(out, corner, PackColor(c), FlatKind::Particle, 0.f);
  }
}

}  // namespace

// Called by LookFor when no live look matches, and leaves counting the user to it. It may grow
// looks_, so a reference to a look taken before the call must not be used after it.
std::uint32_t WorldBatcher::MakeLook(const std::vector<LookPart>& parts, bool water, std::uint64_t key) {
  std::uint32_t id = 0;
  if (!freeLooks_.empty()) {
    id = freeLooks_.back();
    freeLooks_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(looks_.size());
    looks_.emplace_back();
  }
  Look& look = looks_[id];
  // A reused slot keeps its placement buffers for their capacity. Their old content does no harm,
  // as Build clears a buffer at its first use in a frame.
  std::vector<Vec4> kept[2] = {std::move(look.placed[0]), std::move(look.placed[1])};
  look = Look{};
  look.placed[0] = std::move(kept[0]);
  look.placed[1] = std::move(kept[1]);
  look.parts = parts;
  look.key = key;
  look.water = water;
  look.live = true;
  ++liveLooks_;
  byKey_[key].push_back(id);

  std::vector<MeshVertex> built;
  std::vector<std::uint32_t> partStart;
  for (const LookPart& part : parts) {
    partStart.push_back(static_cast<std::uint32_t>(built.size()));
    if (water && part.shape == Primitive::Plane) {
      AppendGrid(part, kSeaCells, built);
    } else {
      AppendLookPart(part, built);
    }
  }
  // One extra entry marks the end, so part p always covers partStart[p] up to partStart[p + 1],
  // the last part too.
  partStart.push_back(static_cast<std::uint32_t>(built.size()));
  if (!built.empty()) {
    look.boundsMin = look.boundsMax = built.front().position;
    for (const MeshVertex& v : built) {
      look.boundsMin = glm::min(look.boundsMin, v.position);
      look.boundsMax = glm::max(look.boundsMax, v.position);
    }
  }
  // The sphere reaches half the box's diagonal, plus 30 percent. A 1 x 2 x 1 box gives about 1.22
  // and, with the margin, 1.59.
  look.sphereCentre = (look.boundsMin + look.boundsMax) * 0.5f;
  // Poses swing limbs a little outside the standing box.
  look.sphereRadius = glm::length(look.boundsMax - look.boundsMin) * 0.5f * 1.3f;

  // Limbs are told apart by where they sit: legs low and to the side, arms at shoulder height
  // and furthest out; a held tool goes with the arm on its side. Each limb turns about its own
  // pivot, so parts share a placement only when they share role and pivot.
  const float height = std::max(look.boundsMax.y, 1e-3f);
  const float halfWidth = std::max(std::max(-look.boundsMin.x, look.boundsMax.x), 1e-3f);
  // Limb 0 is the body and always exists, so a look has something to swing only when it has more
  // than one limb.
  look.limbRole.push_back(kBody);
  look.limbPivot.push_back(Vec3(0.f));
  std::vector<std::uint32_t> limbOf;
  for (const LookPart& part : parts) {
    const Vec3 c = part.offset;
    std::uint8_t role = kBody;
    Vec3 pivot{0.f};
    const float top = c.y + part.size.y * 0.5f;
    // With height 1.8 and half width 0.4, a part is a leg when its centre is below 0.59 and more
    // than 0.02 to the side, and an arm when it is between 0.59 and 1.53 and at least 0.2 out.
    if (c.y < 0.33f * height && std::fabs(c.x) > 0.05f * halfWidth) {
      role = c.x < 0.f ? kLeftLeg : kRightLeg;
      pivot = {c.x, top, c.z};
    } else if (c.y >= 0.33f * height && c.y <= 0.85f * height && std::fabs(c.x) >= 0.5f * halfWidth) {
      role = c.x < 0.f ? kLeftArm : kRightArm;
      // The cap at 0.8 of the height keeps a tall held tool from raising the point its arm turns
      // about.
      pivot = {c.x, std::min(top, 0.8f * height), 0.f};
    }
    std::uint32_t limb = 0;
    if (role != kBody) {
      // Turning about x, a pivot's x does not matter.
      pivot.x = 0.f;
      limb = static_cast<std::uint32_t>(look.limbRole.size());
      for (std::uint32_t l = 1; l < look.limbRole.size(); ++l) {
        // Pivots are compared exactly, so parts with slightly different tops become limbs of their
        // own.
        if (look.limbRole[l] == role && look.limbPivot[l] == pivot) limb = l;
      }
      if (limb == look.limbRole.size()) {
        look.limbRole.push_back(role);
        look.limbPivot.push_back(pivot);
      }
    }
    limbOf.push_back(limb);
  }

  // The solid parts first, then the see-through ones; the sea is drawn whole its own way.
  look.first = static_cast<std::uint32_t>(vertices_.size());
  // Two passes make each look one solid run followed by one see-through run, so two offsets and
  // counts describe it. Water counts as solid whatever its alpha, which leaves its second run
  // empty.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const bool transparent = !water && parts[p].color.a < 0.99f;
      if (transparent != (pass == 1)) continue;
      for (std::uint32_t i = partStart[p]; i < partStart[p + 1]; ++i) {
        const MeshVertex& v = built[i];
        vertices_.push_back({v.position, v.normal, v.color, static_cast<float>(limbOf[p])});
      }
      (pass == 0 ? look.opaqueCount : look.transparentCount) += partStart[p + 1] - partStart[p];
    }
  }
  return id;
}

// Only the last user frees the look. Its vertices stay in the list and are merely counted as dead,
// so draws already made from them keep valid offsets until Compact runs.
void WorldBatcher::Release(std::uint32_t id) {
  Look& look = looks_[id];
  if (look.users > 1) {
    --look.users;
    return;
  }
  look.users = 0;
  look.live = false;
  --liveLooks_;
  deadVertices_ += look.opaqueCount + look.transparentCount;
  std::vector<std::uint32_t>& same = byKey_[look.key];
  same.erase(std::find(same.begin(), same.end(), id));
  // Erasing the entry also destroys the list that `same` refers to, so it must not be touched
  // after this.
  if (same.empty()) byKey_.erase(look.key);
  look.parts.clear();
  freeLooks_.push_back(id);
}

// Gone looks leave holes in the vertex list; once they are most of it, the live ones move together.
void WorldBatcher::Compact() {
  // Needs at least 4096 dead vertices that are also at least half of the list: 5000 of 9000 moves,
  // 5000 of 12000 waits.
  if (deadVertices_ < 4096 || deadVertices_ * 2 < vertices_.size()) return;
  std::vector<LookVertex> kept;
  kept.reserve(vertices_.size() - deadVertices_);
  for (Look& look : looks_) {
    if (!look.live) continue;
    // The old start has to be read before look.first is overwritten on the next line.
    const auto begin = vertices_.begin() + look.first;
    look.first = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), begin, begin + look.opaqueCount + look.transparentCount);
  }
  vertices_ = std::move(kept);
  deadVertices_ = 0;
  // Every offset taken before this point may now be wrong; the new epoch tells that the vertices
  // have moved.
  ++epoch_;
}

// The address finds a renderer's last look, but its parts and water flag are compared on each
// call. Edited parts, a changed layer or a new renderer at an old address therefore get the right
// look.
std::uint32_t WorldBatcher::LookFor(const MeshRenderer& renderer, bool water) {
  const auto [it, added] = users_.try_emplace(&renderer);
  User& user = it->second;
  user.seen = generation_;
  if (!added) {
    const Look& look = looks_[user.look];
    if (look.water == water && look.parts == renderer.parts()) return user.look;
    Release(user.look);
  }
  const std::uint64_t key = KeyOf(renderer.parts(), water);
  std::uint32_t id = 0;
  bool found = false;
  // Several looks can sit under one key if their hashes collide, so the parts decide.
  if (const auto same = byKey_.find(key); same != byKey_.end()) {
    for (std::uint32_t candidate : same->second) {
      if (looks_[candidate].water == water && looks_[candidate].parts == renderer.parts()) {
        id = candidate;
        found = true;
      }
    }
  }
  if (!found) id = MakeLook(renderer.parts(), water, key);
  ++looks_[id].users;
  user.look = id;
  return id;
}

// The batch is cleared and refilled, so one object can serve frame after frame without giving up
// its buffers.
void WorldBatcher::Build(Scene& scene, const Camera& camera, WorldBatch& batch) {
  // Must come before any look is touched: the stamps in users_ and in the looks are compared with
  // this number.
  ++generation_;
  // Runs before any draw is written, since it changes the offsets that draws copy.
  Compact();
  batch.matrices.clear();
  batch.sea.clear();
  batch.opaque.clear();
  batch.transparent.clear();
  batch.shadows.clear();
  batch.sprites.clear();
  batch.particles.clear();
  placedOrder_.clear();
  batch.cameraPosition = camera.transform().position();
  const Billboard view{camera.transform().right(), camera.transform().up()};
  const Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
  const double now = scene.time();
  culled_ = 0;

  for (MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
    // A disabled renderer is not stamped as seen, so its look is released below and found or built
    // again when it is enabled.
    if (!renderer->enabled()) continue;
    GameObject& object = renderer->gameObject();
    const bool water = object.layer() == kWaterLayer;
    // Done before the culling test, so an object out of view keeps its look and is not rebuilt
    // when it returns.
    const std::uint32_t id = LookFor(*renderer, water);
    Look& look = looks_[id];
    if (look.opaqueCount + look.transparentCount == 0) continue;
    const Mat4 world = object.transform().localToWorldMatrix();
    const Vec3 scale = object.transform().lossyScale();
    if (!water) {
      // The largest axis scale is used so that the sphere still covers an unevenly scaled object.
      // Water skips the test and is always drawn.
      const float largest = std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
      if (!frustum.Sees(Vec3(world * Vec4(look.sphereCentre, 1.f)), look.sphereRadius * largest + 0.5f)) {
        ++culled_;
        continue;
      }
    }
    const Animator* animator = water ? nullptr : object.GetComponent<Animator>();
    // Slot 1 holds one placement per limb, slot 0 a single one. An animated object without limbs
    // goes into slot 0 but still bobs, leans and breathes.
    const bool posed = animator && animator->enabled() && look.limbRole.size() > 1;
    const int slot = posed ? 1 : 0;
    if (look.placedIn[slot] != generation_) {
      look.placedIn[slot] = generation_;
      look.placed[slot].clear();
      // Look and slot are packed in one number: look 5 posed is 11, and 11 / 2 and 11 % 2 give
      // them back.
      placedOrder_.push_back(id * 2 + static_cast<std::uint32_t>(slot));
    }
    std::vector<Vec4>& placed = look.placed[slot];
    if (!posed && !(animator && animator->enabled())) {
      AppendRows(world, placed);
    } else {
      const Pose pose = PoseFor(*animator, now);
      // The whole model turns about its origin and is then lifted; limb turns are applied inside
      // this, so they follow the body.
      const Mat4 body =
          world * glm::translate(Mat4(1.f), Vec3(0.f, pose.bob, 0.f)) * AboutX(Vec3(0.f), pose.fall + pose.lean);
      // Placements must follow limb order without gaps, because each vertex carries its limb's
      // index.
      for (std::size_t limb = 0; limb < (posed ? look.limbRole.size() : 1); ++limb) {
        const Vec3 pivot = look.limbPivot[limb];
        switch (look.limbRole[limb]) {
          case kLeftLeg: AppendRows(body * AboutX(pivot, pose.leg[0]), placed); break;
          case kRightLeg: AppendRows(body * AboutX(pivot, pose.leg[1]), placed); break;
          case kLeftArm: AppendRows(body * AboutX(pivot, pose.arm[0]), placed); break;
          case kRightArm: AppendRows(body * AboutX(pivot, pose.arm[1]), placed); break;
          default:
            // Only the body stretches with the breath; arms and legs keep their length.
            AppendRows(pose.breath != 1.f ? body * glm::scale(Mat4(1.f), Vec3(1.f, pose.breath, 1.f)) : body, placed);
            break;
        }
      }
    }
    if (water) continue;
    // A soft round shadow under anything that stands on the ground and is not the ground.
    const Vec3 extent = (look.boundsMax - look.boundsMin) * glm::abs(scale);
    const float width = std::max(extent.x, extent.z);
    // Eight units or wider counts as ground, and 0.15 or lower as too flat to cast. Objects culled
    // above never get here, so they leave no shadow either.
    if (width < 8.f && extent.y > 0.15f && (animator || width > 0.05f)) {
      // Lifted a little so that the shadow does not flicker against ground at the same height.
      const Vec3 at = object.transform().position() + Vec3(0.f, 0.03f, 0.f);
      const float r = 0.55f * width + 0.05f;
      const Vec3 corner[4] = {at + Vec3(-r, 0.f, -r), at + Vec3(r, 0.f, -r), at + Vec3(r, 0.f, r), at + Vec3(-r, 0.f, r)};
      AppendQuad(batch.shadows, corner, PackColor({0.f, 0.f, 0.f, 0.35f}), FlatKind::Shadow, 0.f);
    }
  }

  // One draw per look and way of drawing, for all its objects at once.
  for (std::uint32_t entry : placedOrder_) {
    const Look& look = looks_[entry / 2];
    const std::vector<Vec4>& placed = look.placed[entry % 2];
    const std::uint32_t stride = entry % 2 ? static_cast<std::uint32_t>(look.limbRole.size()) : 1u;
    MeshDraw draw;
    draw.firstMatrix = static_cast<std::uint32_t>(batch.matrices.size() / 3);
    // Two figures of five limbs give 30 rows: 30 / 3 / 5 is 2 instances. firstMatrix likewise
    // counts whole placements, not rows.
    draw.instances = static_cast<std::uint32_t>(placed.size() / 3 / stride);
    draw.stride = stride;
    batch.matrices.insert(batch.matrices.end(), placed.begin(), placed.end());
    if (look.opaqueCount) {
      draw.first = look.first;
      draw.count = look.opaqueCount;
      (look.water ? batch.sea : batch.opaque).push_back(draw);
    }
    // The same placements serve the see-through run, which starts right after the solid one.
    if (look.transparentCount) {
      draw.first = look.first + look.opaqueCount;
      draw.count = look.transparentCount;
      batch.transparent.push_back(draw);
    }
  }
  for (SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    if (!sprite->enabled()) continue;
    const Mat4 world = sprite->transform().localToWorldMatrix();
    const Vec2 h = sprite->size() * 0.5f;
    // Corners go through the sprite's own transform, so unlike particles a sprite does not turn to
    // face the camera by itself.
    const Vec3 corner[4] = {Vec3(world * Vec4(-h.x, -h.y, 0.f, 1.f)), Vec3(world * Vec4(h.x, -h.y, 0.f, 1.f)),
                            Vec3(world * Vec4(h.x, h.y, 0.f, 1.f)), Vec3(world * Vec4(-h.x, h.y, 0.f, 1.f))};
    const Material& material = sprite->material();
    FlatKind kind = FlatKind::Plain;
    float value = 0.f;
    // A material with both properties is drawn as a ring, since this is tested first.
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

  // Looks whose renderers are all gone this frame go too.
  for (auto it = users_.begin(); it != users_.end();) {
    if (it->second.seen == generation_) {
      ++it;
      continue;
    }
    Release(it->second.look);
    it = users_.erase(it);
  }
}

}  // namespace hl
