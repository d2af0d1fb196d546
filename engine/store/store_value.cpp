/*
 * Maps a value kind to a string literal; out-of-range kinds read as "string".
 */
#include "engine/store/store_value.h"

namespace hl {

const char* KindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Int: return "int";
    case StoreKind::Float: return "float";
    case StoreKind::String: return "string";
  }
  return "string";
}

}  // namespace hl
