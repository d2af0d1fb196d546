#pragma once

namespace game {

// Runs once per process, in the current scene, before the first scene file loads:
// creates the persistent root.
void StartApplication();

}  // namespace game
