#pragma once

#include "engine/core/scene.h"

namespace game {

// Runs once per process before the first scene loads: creates the persistent root.
void StartApplication(hl::Scene& scene);

}  // namespace game
