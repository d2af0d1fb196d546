#pragma once

#include <string>
#include <variant>

namespace hl {

// The three kinds of value the save store holds.
enum class StoreKind { Int, Float, String };

using StoreValue = std::variant<int, float, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
};

inline StoreKind KindOf(const StoreValue& value) { return static_cast<StoreKind>(value.index()); }

// "int", "float" or "string", as the store dump names them.
const char* KindName(StoreKind kind);

}  // namespace hl
