/*
 * Logs the full class name, made of the package identifier, a dot and the given name; an empty
 * name logs nothing.
 */
#include "game/audio/native_plugin.h"

#include <string>

#include "engine/log/debug.h"

namespace game {

void NativePlugin::Init(bool, std::string_view androindClassName) {
  if (androindClassName.empty()) return;
  const std::string className = std::string(kPackageIdentifier) + "." + std::string(androindClassName);
  hl::Debug::Log("ネイティブプラグイン名 : " + className);
  hl::Debug::Log("No Java bridge on this platform: " + className + " is not created");
}

}  // namespace game
