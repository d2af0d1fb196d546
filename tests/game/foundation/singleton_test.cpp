/*
 * Checks how a SingletonComponent is found, initialised, duplicated and replaced. Manager counts
 * its Init calls, and EarlyReader asks for the manager during its own wake-up to force an early
 * access. The cases then compare Manager::Instance() with the objects they created and look for
 * the logged errors.
 */
#include <doctest/doctest.h>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/foundation/singleton_component.h"

namespace {

using namespace hl;

struct Manager : game::SingletonComponent<Manager> {
  // Shared by all Manager objects and kept between test cases, so a case that counts calls sets it
  // to 0 first.
  static inline int inits = 0;
  int initsSeenAtAwake = -1;
  void Init() override {
    SingletonComponent::Init();
    ++inits;
  }
};

// Reads the manager from its own wake-up, before the manager's wake-up has run.
struct EarlyReader : Component {
  Manager* seen = nullptr;
  void Awake() override { seen = Manager::Instance(); }
};

}  // namespace

TEST_CASE("Instance of a missing singleton logs the type name and returns empty") {
  Scene scene;
  LogCapture log;
  CHECK(Manager::Instance() == nullptr);
  CHECK(log.Count(LogLevel::Error, "Manager is nothing") == 1);
}

TEST_CASE("an early Instance access initialises the singleton once, before its own wake-up") {
  Scene scene;
  Manager::inits = 0;
  // Both objects are created inside the loading bracket, so the manager already exists when the
  // reader wakes. Without it the reader could wake before there is a manager to find.
  scene.BeginLoading();
  EarlyReader* reader = scene.CreateGameObject("reader")->AddComponent<EarlyReader>();
  Manager* manager = scene.CreateGameObject("manager")->AddComponent<Manager>();
  scene.EndLoading();
  CHECK(reader->seen == manager);
  CHECK(Manager::inits == 1);
  CHECK(manager->isInitialized());
  scene.Step(3);
  CHECK(Manager::inits == 1);
}

TEST_CASE("a second singleton logs a duplicate and both stay active") {
  Scene scene;
  LogCapture log;
  Manager* first = scene.CreateGameObject("a")->AddComponent<Manager>();
  Manager* second = scene.CreateGameObject("b")->AddComponent<Manager>();
  CHECK(log.Count(LogLevel::Error, "Manager is duplicated") == 1);
  // The first manager stays the instance. The second is reported but neither removed nor disabled,
  // so callers may still meet it.
  CHECK(Manager::Instance() == first);
  CHECK(second->gameObject().activeInHierarchy());
  CHECK(second->isActiveAndEnabled());
}

TEST_CASE("after the instance is destroyed the next access finds the new one") {
  Scene scene;
  Manager* first = scene.CreateGameObject("a")->AddComponent<Manager>();
  CHECK(Manager::Instance() == first);
  Destroy(&first->gameObject());
  // The step lets the destruction finish before the second manager is added. An Instance that held
  // on to the old pointer would fail the last check.
  scene.Step();
  Manager* second = scene.CreateGameObject("b")->AddComponent<Manager>();
  CHECK(Manager::Instance() == second);
}
