#pragma once

namespace hl {

// Bounds on one load: a scene file or a template copy, with every template placed inside it.
// Beyond them the load stops with a fault instead of exhausting the stack or the memory.
inline constexpr int kMaxObjectDepth = 64;      // levels of objects, counted from the load's top
inline constexpr int kMaxTemplateNesting = 16;  // templates placed inside templates
inline constexpr int kMaxObjectsPerLoad = 20000;
inline constexpr int kMaxComponentsPerLoad = 100000;
// Faults one load writes to the log; it counts the rest.
inline constexpr int kMaxFaultLines = 100;
// The largest content file read, scene, template or script: the chapter's are far smaller.
inline constexpr unsigned long long kMaxContentFileBytes = 32ull << 20;
// The layers an object can be on.
inline constexpr int kMaxLayer = 31;

}  // namespace hl
