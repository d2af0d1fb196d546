/*
 * Gives every Object a slot index and generation on construction and frees the slot on
 * destruction, which lets handles detect dead objects. ResolveObject reads the slots through the
 * two globals, so these must follow each growth of the table.
 */
#include "engine/core/object.h"

#include <vector>

namespace hl {
namespace detail {
const ObjectSlot* objectSlots = nullptr;
std::uint32_t objectSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::ObjectSlot;

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<std::uint32_t> free;

  ObjectId Enter(Object* object) {
    std::uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back({});
      // Growth may move the array; reusing a free slot does not, so only this branch republishes
      // it.
      detail::objectSlots = slots.data();
      detail::objectSlotCount = static_cast<std::uint32_t>(slots.size());
    }
    Slot& slot = slots[index];
    slot.object = object;
    // A slot freed at generation 1 returns as 2, so old ids no longer match.
    ++slot.generation;
    return {index, slot.generation};
  }

  void Leave(ObjectId id) {
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& slot = slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    free.push_back(id.index);
  }
};

// Never freed: handles may be read while static objects are torn down.
ObjectTable& Table() {
  static auto* table = new ObjectTable();
  return *table;
}

}  // namespace

Object::Object() : id_(Table().Enter(this)) {}

Object::~Object() { Table().Leave(id_); }

}  // namespace hl
