/*
 * Waits a random moment after the fish appears, then hands it to ProductCollection::Collect, which
 * counts, moves and destroys it.
 */
#include "game/resources/fishing.h"

#include "engine/core/random.h"
#include "game/foundation/delay_extension.h"
#include "game/resources/products.h"

namespace game {

void TheFish::Start() {
  const float delay = hl::Random::Range(1.2f, 2.f);
  StartRoutine(DelayExtension::DelayMethod(*this, delay, [this] { ProductCollection::Collect(*this, ItemType::Fish); }));
}

}  // namespace game
