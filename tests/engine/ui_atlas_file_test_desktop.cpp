#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/load_limits.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_atlas.h"
#include "tests/engine/store_temp_dir.h"

namespace {

using namespace hl;

// The atlas file as a folder's "UI/sprites.json": a device that never ends, or a file larger
// than any atlas (sparse, so the test writes nothing).
enum class Atlas { Device, Oversized };

void Place(const TempDir& assets, Atlas kind) {
  std::filesystem::create_directory(assets.File("UI"));
  const std::string file = assets.File("UI/sprites.json");
  if (kind == Atlas::Device) {
    std::filesystem::create_symlink("/dev/zero", file);
  } else {
    std::ofstream(file) << "{}";
    std::filesystem::resize_file(file, kMaxContentFileBytes + 1);
  }
}

}  // namespace

TEST_CASE("An atlas that is a device or too large is refused unread: one clear line, placeholders") {
  struct Case {
    const char* what;
    Atlas kind;
    const char* reason;  // in the log line
  };
  const Case cases[] = {
      {"a device", Atlas::Device, "is not a file"},
      {"an oversized file", Atlas::Oversized, "too large"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    TempDir assets;
    Place(assets, c.kind);
    LogCapture log;
    UiAtlases::SetAssetsRoot(assets.File(""));
    const SpriteAtlas& sprites = UiAtlases::Sprites();
    CHECK(sprites.sprites.empty());
    CHECK(sprites.Find("white") == nullptr);
    UiAtlases::Sprites();  // asked again: not read nor logged again
    std::size_t lines = 0;
    for (const LogEntry& entry : log.entries())
      if (entry.message.find("UI/sprites.json") != std::string::npos &&
          entry.message.find(c.reason) != std::string::npos && entry.message.find("placeholders") != std::string::npos)
        ++lines;
    CHECK(lines == 1);
    UiAtlases::SetAssetsRoot("assets");
  }
}
