#pragma once

#include <vector>

#include "tools/art/atlas/sprite.h"
#include "tools/art/text/font.h"

namespace tools::art {

// The bold face for titles and for the letters drawn on buttons.
struct ArtFonts {
  const Font& bold;
};

SpriteGroup ButtonSprites(const ArtFonts& fonts);
SpriteGroup PanelSprites();
SpriteGroup ItemIconSprites();
SpriteGroup InterfaceIconSprites();
SpriteGroup PortraitSprites();
SpriteGroup TitleSprites(const ArtFonts& fonts);
SpriteGroup ChapterClearSprites(const ArtFonts& fonts);

std::vector<SpriteGroup> AllSpriteGroups(const ArtFonts& fonts);

}  // namespace tools::art
