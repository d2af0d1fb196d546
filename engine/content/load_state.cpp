/*
 * Counts the faults of a load and decides whether one more object or component may be made. Both
 * budgets share full_, so when either runs out both refuse for the rest of the load.
 */
#include "engine/content/load_state.h"

#include "engine/content/load_limits.h"
#include "engine/log/debug.h"

namespace hl::detail {

void LoadState::Fault(const std::string& message) { Count(message, false); }

void LoadState::Count(const std::string& message, bool alwaysShown) {
  ++faults_;
  if (faults_ <= kMaxFaultLines || alwaysShown) Debug::LogError(message);
  // faults_ takes each value once, so this notice appears once, right after the 100th fault.
  if (faults_ == kMaxFaultLines) {
    const std::string where = file_.empty() ? std::string() : file_ + ": ";
    Debug::LogError(where + "further faults of this load are counted but not shown");
  }
}

bool LoadState::TakeObject(const std::string& where) { return Take(objects_, kMaxObjectsPerLoad, "objects", where); }

bool LoadState::TakeComponent(const std::string& where) {
  return Take(components_, kMaxComponentsPerLoad, "components", where);
}

// Once either limit is reached the load makes nothing more, objects or components.
bool LoadState::Take(int& taken, int limit, const char* what, const std::string& where) {
  // With a limit of 20000 the 20000th object is made; the 20001st request sets full_.
  if (!full_ && taken < limit) {
    ++taken;
    return true;
  }
  if (!full_) {
    full_ = true;
    Count(where + ": the load would make more than " + std::to_string(limit) + " " + what +
              " (does a template place itself?); it and everything after it is not made",
          true);
  }
  return false;
}

}  // namespace hl::detail
