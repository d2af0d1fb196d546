/*
 * Checks what NativePlugin::Init writes to the log for a named and for an empty class, capturing
 * the log just before the call.
 */
#include <doctest/doctest.h>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/audio/native_plugin.h"

TEST_CASE("a native plugin names its class under the package identifier and reports that there is no bridge") {
  hl::Scene scene;
  auto* plugin = scene.CreateGameObject("plugin")->AddComponent<game::NativePlugin>();
  hl::LogCapture log;
  plugin->Init(true, "VibrationPlugin");
  // Exactly two lines, since the entries are read by index next.
  REQUIRE(log.entries().size() == 2);
  CHECK(log.entries()[0].message == "ネイティブプラグイン名 : com.harborlight.game.VibrationPlugin");
  CHECK(log.Contains("No Java bridge"));
}

TEST_CASE("a native plugin with an empty class name does nothing") {
  hl::Scene scene;
  auto* plugin = scene.CreateGameObject("plugin")->AddComponent<game::NativePlugin>();
  hl::LogCapture log;
  plugin->Init(false, "");
  // An empty name must return before either line is written.
  CHECK(log.entries().empty());
}
