#pragma once

#include <string>
#include <vector>

namespace hl {
class Scene;
}

namespace app {

// The start every front end shares, once the content root, the assets root and the store are
// chosen: the component types, the scene loader and build list, the application start-up,
// then the scene "Game". False, with `error` set, when the scene cannot be loaded or its
// content has faults (counted in `contentFaults`, each named in the log).
bool StartGame(hl::Scene& scene, std::vector<std::string> buildList, int& contentFaults, std::string& error);

}  // namespace app
