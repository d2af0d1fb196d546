#pragma once

#include "tools/art/image/image.h"

namespace tools::art {

// The game's icon for the home screen: the lighthouse over the waves at night, square and
// full-bleed, with everything that matters inside the round safe zone that launchers cut out.
Image AppIcon(int size);

}  // namespace tools::art
