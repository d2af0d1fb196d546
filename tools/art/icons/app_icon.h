#pragma once

#include "tools/art/image/image.h"

namespace tools::art {

// The game's icon for the home screen: the lighthouse over the waves at night, square and
// full-bleed, with everything that matters inside the round safe zone that launchers cut out.
// Launchers that mask icons to their own shape take this one ("maskable").
Image AppIcon(int size);

// The same with rounded corners, for places that show an icon as it is ("any").
Image RoundedAppIcon(int size);

}  // namespace tools::art
