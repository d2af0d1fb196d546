#pragma once

#include <cstdint>
#include <type_traits>

namespace hl {

// Identity of a live engine object. Index 0 is never used, so a default id is empty.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  friend bool operator==(const ObjectId&, const ObjectId&) = default;
  explicit operator bool() const { return index != 0; }
};

// Base of everything that can be destroyed: game objects and components.
// Every object is entered in a process-wide table so that handles can tell a live object
// from a destroyed one; slots are reused with a new generation.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};
// The table's slots as they are now, so that every handle reads them without a call.
extern const ObjectSlot* objectSlots;
extern std::uint32_t objectSlotCount;

inline Object* ResolveObject(ObjectId id) {
  if (id.index == 0 || id.index >= objectSlotCount) return nullptr;
  const ObjectSlot& slot = objectSlots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}
}  // namespace detail

// A reference that reads as empty once its object is destroyed; it never dangles.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(detail::ResolveObject(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  ObjectId id_;
};

}  // namespace hl
