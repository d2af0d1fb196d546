/*
 * Maps names to component types and factories in a plain vector searched linearly. Register
 * supplies a factory that builds the type, and Add stores it under its name. Create looks up by
 * name, while CreateLike and NameOf look up by the type of an existing component.
 */
#include "engine/content/component_registry.h"

#include "engine/log/debug.h"

namespace hl {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

// A known name is overwritten in place, so names stay unique and ByName can stop at its first
// match. Reusing a name for another type is allowed, with a warning.
void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  for (Entry& entry : entries_) {
    if (entry.name != name) continue;
    if (entry.type != type) {
      Debug::LogWarning("ComponentRegistry: the name " + name + " now names another type");
    }
    entry.type = type;
    entry.factory = std::move(factory);
    return;
  }
  entries_.push_back(Entry{std::move(name), type, std::move(factory)});
}

const ComponentRegistry::Entry* ComponentRegistry::ByName(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::ByType(std::type_index type) const {
  // The latest registration of a type wins, as Add replaces by name.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // The pointer leads into entries_ and holds until the next Add, which may move the entries.
    if (it->type == type) return &*it;
  }
  return nullptr;
}

bool ComponentRegistry::Contains(std::string_view name) const { return ByName(name) != nullptr; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const Entry* entry = ByName(name);
  return entry ? entry->factory() : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& original) const {
  // Through a reference to a polymorphic class typeid gives the object's actual type, so a derived
  // component is matched as itself and not as Component.
  const Entry* entry = ByType(typeid(original));
  return entry ? entry->factory() : nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
  const Entry* entry = ByType(typeid(component));
  return entry ? entry->name : TypeNameOf(typeid(component));
}

}  // namespace hl
