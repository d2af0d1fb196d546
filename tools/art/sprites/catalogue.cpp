/*
 * Gathers the sprite groups into one list in a fixed order, passing the fonts on to the builders
 * that draw lettering.
 */
#include "tools/art/sprites/catalogue.h"

namespace tools::art {

std::vector<SpriteGroup> AllSpriteGroups(const ArtFonts& fonts) {
  std::vector<SpriteGroup> groups;
  groups.push_back(ButtonSprites(fonts));
  groups.push_back(PanelSprites());
  groups.push_back(ItemIconSprites());
  groups.push_back(InterfaceIconSprites());
  groups.push_back(PortraitSprites());
  groups.push_back(TitleSprites(fonts));
  groups.push_back(ChapterClearSprites(fonts));
  return groups;
}

}  // namespace tools::art
