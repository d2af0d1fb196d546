#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl/look_mesh.h"

namespace hl {

class Camera;
class MeshRenderer;
class Scene;

// A corner of a flat, camera-independent quad (shadows, bars, rings, particles). `kind` picks
// the fragment's shape and `value` feeds it: a bar's fill, a ring's lit arc.
struct FlatVertex {
  Vec3 position;
  Vec2 uv;
  std::uint32_t color;
  float kind;
  float value;
};

enum class FlatKind { Shadow = 0, Plain = 1, Bar = 2, Ring = 3, Particle = 4 };

// A look's vertex as the GPU keeps it: in the look's own space, with the limb it moves with
// when its model is posed (0 for the body).
struct LookVertex {
  Vec3 position;
  Vec3 normal;
  std::uint32_t color;
  float limb;
};

// One instanced draw: `count` vertices from `first` of the looks' vertex list, once for each
// of `instances` objects. An object's placements start at matrix `firstMatrix + i * stride`:
// one for the whole model, or one for each limb of a posed one.
struct MeshDraw {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t firstMatrix = 0;
  std::uint32_t instances = 0;
  std::uint32_t stride = 1;
};

// The world of one frame: what moves (each object's placement, three rows of an affine matrix
// each) and a few draws per look, one list per way of drawing. The looks' meshes themselves
// stay where they are, built once (see WorldBatcher::meshVertices).
struct WorldBatch {
  std::vector<Vec4> matrices;
  std::vector<MeshDraw> sea;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  std::vector<FlatVertex> shadows;
  std::vector<FlatVertex> sprites;
  std::vector<FlatVertex> particles;
  Vec3 cameraPosition{0.f};
};

// Builds each look's mesh once, shared by every renderer with the same parts, and keeps it
// while one of them lives; places and poses the models every frame.
class WorldBatcher {
 public:
  // The layer of the water surface the sea is drawn from.
  static constexpr int kWaterLayer = 4;
  // Matrices a posed model has: its body and four limbs.
  static constexpr std::uint32_t kLimbs = 5;

  void Build(Scene& scene, const Camera& camera, WorldBatch& batch);
  std::size_t cachedLooks() const { return liveLooks_; }
  // Looks left out of the last frame because the camera cannot see them.
  std::size_t culledLooks() const { return culled_; }

  // Every live look's vertices back to back, which the draws index. Only grows at its end
  // between changes of `meshEpoch`, so an upload can send the new tail alone.
  const std::vector<LookVertex>& meshVertices() const { return vertices_; }
  std::uint64_t meshEpoch() const { return epoch_; }

 private:
  struct Look {
    std::vector<LookPart> parts;
    std::uint64_t key = 0;
    bool water = false;
    bool live = false;
    std::uint32_t users = 0;
    // Its vertices: all of them from `first`, the solid ones, then the see-through ones.
    std::uint32_t first = 0;
    std::uint32_t opaqueCount = 0;
    std::uint32_t transparentCount = 0;
    // What each limb is and where it turns; limb 0 is the body.
    std::vector<std::uint8_t> limbRole;
    std::vector<Vec3> limbPivot;
    Vec3 boundsMin{0.f};
    Vec3 boundsMax{0.f};
    Vec3 sphereCentre{0.f};
    float sphereRadius = 0.f;
    // This frame's placements of the look's objects, by stride (whole or posed).
    std::uint64_t placedIn[2] = {0, 0};
    std::vector<Vec4> placed[2];
  };
  struct User {
    std::uint32_t look = 0;
    std::uint64_t seen = 0;
  };

  std::uint32_t LookFor(const MeshRenderer& renderer, bool water);
  std::uint32_t MakeLook(const std::vector<LookPart>& parts, bool water, std::uint64_t key);
  void Release(std::uint32_t look);
  void Compact();

  std::vector<Look> looks_;
  std::vector<std::uint32_t> freeLooks_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byKey_;
  std::unordered_map<const MeshRenderer*, User> users_;
  std::vector<LookVertex> vertices_;
  std::size_t deadVertices_ = 0;
  std::uint64_t epoch_ = 0;
  std::uint64_t generation_ = 0;
  std::size_t liveLooks_ = 0;
  std::size_t culled_ = 0;
  std::vector<std::uint32_t> placedOrder_;
};

}  // namespace hl
