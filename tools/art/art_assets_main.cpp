// Draws every interface sprite and packs them into the sprite atlas, one progress line per group.
// Usage: hl_art_tool <bold font file> <UI assets dir>
#include <cstdio>
#include <filesystem>

#include "tools/art/atlas/sprite_atlas.h"
#include "tools/art/image/file_bytes.h"
#include "tools/art/sprites/catalogue.h"

// Exit status 2 means wrong arguments, 1 a failed step with its reason on stderr, and 0 that both
// atlas files were written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <bold font file> <UI assets dir>\n", argv[0]);
    return 2;
  }
  tools::art::Font bold;
  std::string error;
  if (!bold.Load(argv[1], 0, error)) {
    std::fprintf(stderr, "art: %s\n", error.c_str());
    return 1;
  }
  const tools::art::ArtFonts fonts{bold};
  const std::vector<tools::art::SpriteGroup> groups = tools::art::AllSpriteGroups(fonts);
  for (const tools::art::SpriteGroup& group : groups) {
    long pixels = 0;
    // The width is widened before the multiplication so the product is taken as a long. The
    // printed figure rounds down: 1,999 pixels show as 1 kpixel.
    for (const tools::art::Sprite& s : group.sprites) pixels += static_cast<long>(s.image.width) * s.image.height;
    std::printf("art: %s: %zu sprites, %ld kpixels\n", group.title.c_str(), group.sprites.size(), pixels / 1000);
  }
  tools::art::SpriteAtlas atlas;
  // All groups go in together because sprite names must be unique across the whole atlas, not just
  // inside one group.
  if (!tools::art::PackSpriteAtlas(groups, atlas, error)) {
    std::fprintf(stderr, "art: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path out(argv[2]);
  std::error_code ec;
  // A folder that already exists is fine here.
  std::filesystem::create_directories(out, ec);
  const std::vector<std::uint8_t> png = tools::art::EncodePng(atlas.image);
  // An empty PNG means the encoder refused or failed. The checks run left to right, so the table
  // is written only once the picture has been.
  if (png.empty() || !tools::art::WriteFileBytes((out / "sprites.png").string(), png) ||
      !tools::art::WriteFileText((out / "sprites.json").string(), tools::art::SpriteAtlasJson(atlas, "sprites.png"))) {
    std::fprintf(stderr, "art: cannot write the sprite atlas into %s\n", out.string().c_str());
    return 1;
  }
  std::printf("art: sprite atlas: %zu sprites, %dx%d, %zu KB\n", atlas.entries.size(), atlas.image.width,
              atlas.image.height, png.size() / 1024);
  return 0;
}
