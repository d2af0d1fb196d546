#pragma once

#include <string>

namespace hl {

class GameObject;

// Live state as JSON text, for tests and the headless runner.

// The object's name, path, tag, layer, active flags, transform (local, plus the world
// position), the names of its children, and every component's type and field list.
std::string ObjectStateJson(GameObject& object);

// Every stored key, sorted: {"KEY": {"kind": "int"|"float"|"string", "value": ...}, ...}.
std::string StoreJson();

}  // namespace hl
