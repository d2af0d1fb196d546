#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/physics/world_shape.h"

namespace hl {

// A uniform grid of cubic cells over world space. Each entry is listed in every cell its box
// touches; entries spanning many cells (the ground, an island), and the odd one out beyond the
// cells' reach of some four million units, sit on a short list of their own that every query
// visits. Visits may repeat an entry; callers filter repeats.
class SpatialGrid {
 public:
  explicit SpatialGrid(float cellSize = 4.f);

  // Places entry `id` by its box, or moves it there. A box that is not finite is not placed
  // (and the entry is taken out): Set returns false then.
  bool Set(std::uint32_t id, const Aabb& bounds);
  void Remove(std::uint32_t id);

  template <class Visit>
  void VisitBox(const Aabb& box, Visit&& visit) const {
    for (std::uint32_t id : large_) visit(id);
    VisitCells(CellsOf(box), visit);
  }

  // The cells a ray crosses, in order, up to `maxDistance` (unit `direction`).
  template <class Visit>
  void VisitRay(Vec3 origin, Vec3 direction, float maxDistance, Visit&& visit) const {
    for (std::uint32_t id : large_) visit(id);
    if (placed_ == 0) return;
    // From beyond the cells, where the way in cannot be found precisely, look at everything.
    if (!InRange(origin)) {
      VisitPlaced(visit);
      return;
    }
    float from = 0.f;
    float to = maxDistance;
    if (!ClipToBox(extent_, origin, direction, from, to)) return;
    const Vec3 start = origin + direction * from;
    const Vec3 end = origin + direction * to;
    const glm::ivec3 first = CellOf(start);
    const glm::ivec3 last = CellOf(end);
    const glm::ivec3 span = glm::abs(last - first);
    if (static_cast<std::uint64_t>(span.x) + span.y + span.z + 1 > static_cast<std::uint64_t>(placed_)) {
      VisitPlaced(visit);
      return;
    }
    WalkRay(start, direction, first, last, [&](glm::ivec3 cell) { VisitCell(Key(cell.x, cell.y, cell.z), visit); });
  }

  // Entries whose boxes `box` may touch as it moves `distance` along unit `direction`: only the
  // stretch of the way that lies among the cells in use is looked at, so a move of any length
  // costs what its part inside the world costs.
  template <class Visit>
  void VisitSweep(const Aabb& box, Vec3 direction, float distance, Visit&& visit) const {
    for (std::uint32_t id : large_) visit(id);
    if (placed_ == 0) return;
    const Vec3 half = (box.max - box.min) * 0.5f;
    const Vec3 middle = (box.max + box.min) * 0.5f;
    if (!InRange(middle)) {
      VisitPlaced(visit);
      return;
    }
    float from = 0.f;
    float to = distance;
    if (!ClipToBox({extent_.min - half, extent_.max + half}, middle, direction, from, to)) return;
    const Vec3 start = middle + direction * from;
    const Vec3 end = middle + direction * to;
    VisitCells(CellsOf({glm::min(start, end) - half, glm::max(start, end) + half}), visit);
  }

 private:
  struct Cells {
    glm::ivec3 lo{0};
    glm::ivec3 hi{-1};
    bool valid = false;
    std::uint64_t Count() const {
      return static_cast<std::uint64_t>(hi.x - lo.x + 1) * static_cast<std::uint64_t>(hi.y - lo.y + 1) *
             static_cast<std::uint64_t>(hi.z - lo.z + 1);
    }
  };
  struct Placement {
    Cells cells;
    bool present = false;
    bool large = false;
  };

  static std::uint64_t Key(int x, int y, int z);
  glm::ivec3 CellOf(Vec3 point) const;
  Cells CellsOf(const Aabb& box) const;
  // Whether a point lies within the cells' reach; beyond it, cell indices are clamped.
  bool InRange(Vec3 point) const;
  static bool ClipToBox(const Aabb& box, Vec3 origin, Vec3 direction, float& from, float& to);
  void WalkRay(Vec3 start, Vec3 direction, glm::ivec3 first, glm::ivec3 last,
               const std::function<void(glm::ivec3)>& onCell) const;
  void Unplace(std::uint32_t id);

  template <class Visit>
  void VisitCells(const Cells& range, Visit& visit) const {
    if (!range.valid || range.Count() > static_cast<std::uint64_t>(placed_)) {
      VisitPlaced(visit);
      return;
    }
    for (int x = range.lo.x; x <= range.hi.x; ++x) {
      for (int y = range.lo.y; y <= range.hi.y; ++y) {
        for (int z = range.lo.z; z <= range.hi.z; ++z) VisitCell(Key(x, y, z), visit);
      }
    }
  }
  template <class Visit>
  void VisitCell(std::uint64_t key, Visit& visit) const {
    const std::size_t slot = SlotOf(key);
    if (slot == kNoSlot) return;
    for (std::uint32_t id : cellSlots_[slot].ids) visit(id);
  }

  // The cells in use, by key, in an open table of a power-of-two size that is at most half
  // full; cells once used stay in it. A key never has its top bit set, so that marks a free slot.
  static constexpr std::uint64_t kFreeCell = ~std::uint64_t{0};
  struct CellSlot {
    std::uint64_t key = kFreeCell;
    std::vector<std::uint32_t> ids;
  };
  static std::size_t Spread(std::uint64_t key) {
    key ^= key >> 29;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 32;
    return static_cast<std::size_t>(key);
  }
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
  std::size_t SlotOf(std::uint64_t key) const {
    if (cellSlots_.empty()) return kNoSlot;
    const std::size_t mask = cellSlots_.size() - 1;
    for (std::size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
      if (cellSlots_[i].key == key) return i;
      if (cellSlots_[i].key == kFreeCell) return kNoSlot;
    }
  }
  std::vector<std::uint32_t>& CellFor(std::uint64_t key);
  template <class Visit>
  void VisitPlaced(Visit& visit) const {
    for (std::uint32_t id = 0; id < placements_.size(); ++id) {
      if (placements_[id].present && !placements_[id].large) visit(id);
    }
  }

  float cellSize_;
  float inverseCellSize_;
  std::vector<CellSlot> cellSlots_;
  std::size_t cellsUsed_ = 0;
  std::vector<Placement> placements_;
  std::vector<std::uint32_t> large_;
  std::size_t placed_ = 0;
  // Covers every cell-listed entry; grows, never shrinks.
  Aabb extent_;
  bool hasExtent_ = false;
};

}  // namespace hl
