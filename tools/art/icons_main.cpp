// Draws the game's home-screen icons for the web page.
// Usage: hl_icon_tool <icons dir>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/art/icons/app_icon.h"
#include "tools/art/image/file_bytes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <icons dir>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out(argv[1]);
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(out, ec);
  for (const bool maskable : {false, true}) {
    for (const int size : {192, 512}) {
      // Gives icon-192.png, icon-512.png, icon-maskable-192.png and icon-maskable-512.png, in that
      // order.
      const std::string name = std::string(maskable ? "icon-maskable-" : "icon-") + std::to_string(size) + ".png";
      const std::string path = (out / name).string();
      const tools::art::Image icon = maskable ? tools::art::AppIcon(size) : tools::art::RoundedAppIcon(size);
      const std::vector<std::uint8_t> png = tools::art::EncodePng(icon);
      // An empty result means that encoding failed. The first failure ends the run with status 1,
      // and icons already written stay on disk.
      if (png.empty() || !tools::art::WriteFileBytes(path, png)) {
        std::fprintf(stderr, "art: cannot write the icon %s\n", path.c_str());
        return 1;
      }
      std::printf("art: icon %s, %zu KB\n", name.c_str(), png.size() / 1024);
    }
  }
  return 0;
}
