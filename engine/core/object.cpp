#include "engine/core/object.h"

#include <vector>

namespace hl {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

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
    }
    Slot& slot = slots[index];
    slot.object = object;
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

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() : id_(Table().Enter(this)) {}

Object::~Object() { Table().Leave(id_); }

namespace detail {
Object* ResolveObject(ObjectId id) {
  const ObjectTable& table = Table();
  if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}
}  // namespace detail

}  // namespace hl
