/*
 * Sorts boxes by id into a uniform grid of cells, so that lookups need only visit nearby cells.
 * Set turns a box into a range of cells and lists the id in each one, or on a separate large list
 * when the range is too big or touches the coordinate limits. Cells live in an open-addressed hash
 * table keyed by packed coordinates. Each placement remembers its cells, which is how Unplace
 * finds the lists to clean before an id is placed again. ClipToBox and WalkRay serve rays,
 * trimming one to a box and stepping it from cell to cell.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {

// Entries listed in more cells than this go on the large list.
constexpr std::uint64_t kMaxCellsPerEntry = 64;
// Cell coordinates are packed into 21 bits each.
constexpr int kCellLimit = (1 << 20) - 1;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void EraseId(std::vector<std::uint32_t>& list, std::uint32_t id) {
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

}  // namespace

SpatialGrid::SpatialGrid(float cellSize) : cellSize_(cellSize), inverseCellSize_(1.f / cellSize) {}

std::uint64_t SpatialGrid::Key(int x, int y, int z) {
  // The shift makes each coordinate positive: -1048575 becomes 1 and 1048575 becomes 2097151, the
  // largest value 21 bits hold. CellOf's clamp keeps coordinates in that range, so two cells never
  // share a key.
  auto part = [](int v) { return static_cast<std::uint64_t>(v + kCellLimit + 1) & 0x1FFFFFu; };
  return part(x) | (part(y) << 21) | (part(z) << 42);
}

glm::ivec3 SpatialGrid::CellOf(Vec3 point) const {
  // Floor by hand: this runs for every moved collider, every frame.
  auto cell = [this](float v) {
    constexpr float limit = static_cast<float>(kCellLimit);
    float c = v * inverseCellSize_;
    // Clamped before the cast, since converting a float too large for an int is undefined.
    c = c > -limit ? (c < limit ? c : limit) : -limit;
    const int truncated = static_cast<int>(c);
    // The cast rounds toward zero, so negative fractions need one less: -0.5 truncates to 0 and
    // belongs in cell -1.
    return c < static_cast<float>(truncated) ? truncated - 1 : truncated;
  };
  return {cell(point.x), cell(point.y), cell(point.z)};
}

SpatialGrid::Cells SpatialGrid::CellsOf(const Aabb& box) const {
  Cells cells;
  if (!Finite(box.min) || !Finite(box.max)) return cells;
  cells.lo = CellOf(box.min);
  cells.hi = CellOf(box.max);
  cells.valid = true;
  return cells;
}

bool SpatialGrid::Set(std::uint32_t id, const Aabb& bounds) {
  if (id >= placements_.size()) placements_.resize(id + 1);
  const Cells cells = CellsOf(bounds);
  Placement& placement = placements_[id];
  if (!cells.valid) {
    // A box that is not finite also loses its earlier place, so the id is in no list afterwards.
    Unplace(id);
    return false;
  }
  // Unchanged cells of an entry that was not large stay as they are (the common case of a small move).
  if (placement.present && !placement.large && placement.cells.lo == cells.lo && placement.cells.hi == cells.hi) {
    return true;
  }
  // Cells at the clamps hold a box that reaches beyond them.
  const bool clamped = glm::any(glm::lessThanEqual(cells.lo, glm::ivec3(-kCellLimit))) ||
                       glm::any(glm::greaterThanEqual(cells.hi, glm::ivec3(kCellLimit)));
  const bool large = clamped || cells.Count() > kMaxCellsPerEntry;
  // Must run before the placement is overwritten, because it reads the old cells and the old large
  // flag to find where the id is listed.
  Unplace(id);
  placement.present = true;
  placement.large = large;
  placement.cells = cells;
  if (large) {
    large_.push_back(id);
    return true;
  }
  ++placed_;
  for (int x = cells.lo.x; x <= cells.hi.x; ++x) {
    for (int y = cells.lo.y; y <= cells.hi.y; ++y) {
      for (int z = cells.lo.z; z <= cells.hi.z; ++z) CellFor(Key(x, y, z)).push_back(id);
    }
  }
  // A cell spans from its coordinate to the next one, hence the + 1: with cells of size 2, cells 0
  // to 1 cover 0 to 4. Large entries returned earlier and are not part of the extent.
  const Aabb covered{Vec3(cells.lo) * cellSize_, Vec3(cells.hi + 1) * cellSize_};
  if (!hasExtent_) {
    extent_ = covered;
    hasExtent_ = true;
  } else {
    // The extent only widens here and Unplace does not shrink it, so it may be looser than the
    // entries now placed.
    extent_ = {glm::min(extent_.min, covered.min), glm::max(extent_.max, covered.max)};
  }
  return true;
}

std::vector<std::uint32_t>& SpatialGrid::CellFor(std::uint64_t key) {
  // Growing before the search keeps the table at most half full, so probing always ends at a free
  // slot. With 64 slots, 32 used cells trigger the move to 128. Growth moves the slots, so a
  // returned list reference must not be held across another call.
  if (2 * (cellsUsed_ + 1) > cellSlots_.size()) {
    std::vector<CellSlot> old(std::max<std::size_t>(64, cellSlots_.size() * 2));
    old.swap(cellSlots_);
    const std::size_t mask = cellSlots_.size() - 1;
    for (CellSlot& slot : old) {
      if (slot.key == kFreeCell) continue;
      // Masking stands in for a remainder because the table doubles from 64 and so keeps a
      // power-of-two size.
      std::size_t i = Spread(slot.key) & mask;
      while (cellSlots_[i].key != kFreeCell) i = (i + 1) & mask;
      cellSlots_[i] = std::move(slot);
    }
  }
  const std::size_t mask = cellSlots_.size() - 1;
  std::size_t i = Spread(key) & mask;
  while (cellSlots_[i].key != key && cellSlots_[i].key != kFreeCell) i = (i + 1) & mask;
  if (cellSlots_[i].key == kFreeCell) {
    cellSlots_[i].key = key;
    ++cellsUsed_;
  }
  return cellSlots_[i].ids;
}

void SpatialGrid::Remove(std::uint32_t id) {
  if (id >= placements_.size()) return;
  Unplace(id);
}

void SpatialGrid::Unplace(std::uint32_t id) {
  Placement& placement = placements_[id];
  if (!placement.present) return;
  placement.present = false;
  if (placement.large) {
    EraseId(large_, id);
    return;
  }
  --placed_;
  const Cells& cells = placement.cells;
  for (int x = cells.lo.x; x <= cells.hi.x; ++x) {
    for (int y = cells.lo.y; y <= cells.hi.y; ++y) {
      for (int z = cells.lo.z; z <= cells.hi.z; ++z) {
        const std::size_t slot = SlotOf(Key(x, y, z));
        // An emptied cell keeps its key and slot: freeing the slot would cut the probe chain to
        // keys stored past it.
        if (slot != kNoSlot) EraseId(cellSlots_[slot].ids, id);
      }
    }
  }
}

bool SpatialGrid::InRange(Vec3 point) const {
  const float reach = static_cast<float>(kCellLimit) * cellSize_;
  return std::fabs(point.x) < reach && std::fabs(point.y) < reach && std::fabs(point.z) < reach;
}

// Narrows the caller's range to the part of the ray inside the box. For a box from 0 to 10 and a
// start at -5 heading along +1, a range of 0 to 100 becomes 5 to 15. On false, the range may
// already be partly changed.
bool SpatialGrid::ClipToBox(const Aabb& box, Vec3 origin, Vec3 direction, float& from, float& to) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(direction[i]) < 1e-12f) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
      continue;
    }
    float near = (box.min[i] - origin[i]) / direction[i];
    float far = (box.max[i] - origin[i]) / direction[i];
    if (near > far) std::swap(near, far);
    from = std::max(from, near);
    to = std::min(to, far);
    if (!(from <= to)) return false;
  }
  return true;
}

void SpatialGrid::WalkRay(Vec3 start, Vec3 direction, glm::ivec3 first, glm::ivec3 last,
                          const std::function<void(glm::ivec3)>& onCell) const {
  glm::ivec3 cell = first;
  glm::ivec3 step(0);
  // Ray distance to the next cell border on each axis; infinity keeps an axis the ray does not
  // move along from being chosen.
  Vec3 next(INFINITY);
  Vec3 delta(INFINITY);
  for (int i = 0; i < 3; ++i) {
    if (direction[i] > 0.f) {
      step[i] = 1;
      // Moving up, the border is the far side of the cell. With cells of size 2, a start at 3 in
      // cell 1 and direction 1, next is 1 and delta is 2.
      next[i] = ((static_cast<float>(cell[i]) + 1.f) * cellSize_ - start[i]) / direction[i];
      delta[i] = cellSize_ / direction[i];
    } else if (direction[i] < 0.f) {
      step[i] = -1;
      next[i] = (static_cast<float>(cell[i]) * cellSize_ - start[i]) / direction[i];
      delta[i] = -cellSize_ / direction[i];
    }
  }
  const glm::ivec3 span = glm::abs(last - first);
  // One border is crossed per step, so going from (0,0,0) to (2,1,0) takes 3 steps and reports 4
  // cells. A count fixed in advance ends the walk whatever rounding does to the distances.
  const int steps = span.x + span.y + span.z;
  onCell(cell);
  for (int n = 0; n < steps; ++n) {
    int axis = 0;
    // On a tie the lower axis goes first, so a ray through a corner also visits a cell beside it.
    if (next[1] < next[axis]) axis = 1;
    if (next[2] < next[axis]) axis = 2;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
    onCell(cell);
  }
}

}  // namespace hl
