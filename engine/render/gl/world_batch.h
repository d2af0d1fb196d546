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

// The world of one frame as a few vertex lists in world space, one per way of drawing, so a
// frame costs a handful of draw calls however many objects there are.
struct WorldBatch {
  std::vector<MeshVertex> sea;
  std::vector<MeshVertex> opaque;
  std::vector<MeshVertex> transparent;
  std::vector<FlatVertex> shadows;
  std::vector<FlatVertex> sprites;
  std::vector<FlatVertex> particles;
  Vec3 cameraPosition{0.f};
};

// Builds each look's mesh once and keeps it while its renderer lives; poses animated models
// from their animator's state every frame.
class WorldBatcher {
 public:
  // The layer of the water surface the sea is drawn from.
  static constexpr int kWaterLayer = 4;

  void Build(Scene& scene, const Camera& camera, WorldBatch& batch);
  std::size_t cachedLooks() const { return looks_.size(); }
  // Looks left out of the last frame because the camera cannot see them.
  std::size_t culledLooks() const { return culled_; }

 private:
  struct Look {
    std::vector<LookPart> parts;
    std::vector<MeshVertex> vertices;
    // Where each part's triangles start and which limb it is, for posing.
    std::vector<std::uint32_t> partStart;
    std::vector<std::uint8_t> partRole;
    std::vector<Vec3> partPivot;
    std::vector<bool> partTransparent;
    Vec3 boundsMin{0.f};
    Vec3 boundsMax{0.f};
    Vec3 sphereCentre{0.f};
    float sphereRadius = 0.f;
    bool water = false;
    std::uint64_t seen = 0;
  };
  Look& LookOf(const MeshRenderer& renderer, bool water);

  std::unordered_map<const MeshRenderer*, Look> looks_;
  std::uint64_t generation_ = 0;
  std::size_t culled_ = 0;
};

}  // namespace hl
