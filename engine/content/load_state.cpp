#include "engine/content/load_state.h"

#include "engine/content/load_limits.h"
#include "engine/log/debug.h"

namespace hl::detail {

void LoadState::Fault(const std::string& message) { Count(message, false); }

void LoadState::Count(const std::string& message, bool alwaysShown) {
  ++faults_;
  if (faults_ <= kMaxFaultLines || alwaysShown) Debug::LogError(message);
  if (faults_ == kMaxFaultLines) Debug::LogError("(this load's further faults are counted but not shown)");
}

bool LoadState::TakeObject(const std::string& where) {
  if (!full_ && objects_ < kMaxObjectsPerLoad) {
    ++objects_;
    return true;
  }
  if (!full_) {
    full_ = true;
    Count(where + ": the load would make more than " + std::to_string(kMaxObjectsPerLoad) +
              " objects (does a template place itself?); it and everything after it is not made",
          true);
  }
  return false;
}

}  // namespace hl::detail
