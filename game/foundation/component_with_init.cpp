/*
 * Runs Init on the first InitIfNeeded call; later calls return.
 */
#include "game/foundation/component_with_init.h"

namespace game {

void ComponentWithInit::InitIfNeeded() {
  if (_isInitialized) return;
  Init();
  // Set after Init returns, so Init must not call InitIfNeeded itself.
  _isInitialized = true;
}

}  // namespace game
