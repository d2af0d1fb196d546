#include <doctest/doctest.h>

#include <cstdint>
#include <string>

#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;

namespace {

// A few minutes of a restless player: past the loading screen's skip, drags of random length
// and direction from random places, some short taps, pauses between them. No drag starts on
// the bag and upgrade buttons at the bottom or the settings button at the top: their windows
// would hold the world still for the rest of the run.
std::string RestlessPlayer(std::uint32_t seed, int frames) {
  std::uint32_t state = seed * 2654435761u + 1u;
  auto next = [&state](int below) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
  };
  std::string script = "3 tap LoadingCanvas/Loading/ButtonSkip\n";
  int frame = 10;
  while (frame < frames - 200) {
    const int x0 = 40 + next(560), y0 = 160 + next(770);
    const int x1 = 40 + next(560), y1 = 80 + next(900);
    const int steps = 1 + next(150);
    script += "drag " + std::to_string(frame) + " " + std::to_string(x0) + " " + std::to_string(y0) + " " +
              std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(steps) + "\n";
    frame += steps + 2 + next(90);
  }
  return script;
}

struct LongRun {
  json store;
  json object;  // the hero or the ship
  std::string out;
};

LongRun RunIsland(const ScratchFolder& folder, std::uint32_t seed, int frames) {
  const std::string script = folder.Write("input_" + std::to_string(seed) + ".txt", RestlessPlayer(seed, frames));
  const auto result = RunSim({"--seed", std::to_string(seed), "--now", "2026-12-24T18:00:00Z", "--set",
                              "KEY_FocusIslandIndex=0", "--set",
                              "KEY_StoryIndex=2", "--frames", std::to_string(frames), "--input", script,
                              "--dump-store", "--dump", "IslandGroup/Hero"});
  REQUIRE_MESSAGE(result.status == 0, result.err);
  const auto documents = result.Documents();
  REQUIRE(documents.size() == 2);
  return {documents[0], documents[1], result.out};
}

// Sailing from the start past the first story: the store and the ship afterwards.
LongRun RunSea(const ScratchFolder& folder, std::uint32_t seed, int frames) {
  const std::string script =
      folder.Write("sea_" + std::to_string(seed) + ".txt", RestlessPlayer(seed, frames));
  const auto result = RunSim({"--seed", std::to_string(seed), "--now", "2026-12-24T18:00:00Z", "--set",
                              "KEY_StoryIndex=1", "--frames", std::to_string(frames), "--input", script,
                              "--dump-store", "--dump", "SeaGroup/PlayerBoat"});
  REQUIRE_MESSAGE(result.status == 0, result.err);
  const auto documents = result.Documents();
  REQUIRE(documents.size() == 2);
  return {documents[0], documents[1], result.out};
}

void CheckNoNegativeValue(const json& store) {
  for (const auto& [key, entry] : store.items()) {
    CAPTURE(key);
    if (entry["kind"] == "int") CHECK(entry["value"].get<long long>() >= 0);
    if (entry["kind"] == "float") CHECK(entry["value"].get<double>() >= 0.0);
  }
}

}  // namespace

TEST_CASE("long island runs under random drags keep every count and the hero sane, and repeat exactly") {
  const ScratchFolder folder;
  constexpr int kFrames = 12000;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    CAPTURE(seed);
    const LongRun run = RunIsland(folder, seed, kFrames);
    CheckNoNegativeValue(run.store);
    // The walkable first island: beach, meadow and highland; the second island stays shut.
    const auto& at = run.object["transform"]["worldPosition"];
    const double x = at[0].get<double>(), y = at[1].get<double>(), z = at[2].get<double>();
    CHECK(x >= -25.5);
    CHECK(x <= 25.5);
    CHECK(z >= -31.5);
    CHECK(z <= 55.5);
    CHECK(y > -1.0);
    CHECK(y < 2.0);
    if (seed == 1) {
      const LongRun again = RunIsland(folder, seed, kFrames);
      CHECK(again.store == run.store);
      CHECK(again.object == run.object);
    }
  }
}

TEST_CASE("long runs at sea under random drags keep every count sane and the ship in the open sea, and repeat") {
  const ScratchFolder folder;
  constexpr int kFrames = 12000;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    CAPTURE(seed);
    const LongRun run = RunSea(folder, seed, kFrames);
    CheckNoNegativeValue(run.store);
    // The widest sea the locks open; the ship waits there too once the hero has landed.
    const auto& at = run.object["transform"]["worldPosition"];
    const double x = at[0].get<double>(), y = at[1].get<double>(), z = at[2].get<double>();
    CHECK(x >= -20.0);
    CHECK(x <= 20.0);
    CHECK(z >= -90.0);
    CHECK(z <= 0.0);
    CHECK(y == doctest::Approx(0.6).epsilon(0.01));
    if (seed == 1) {
      const LongRun again = RunSea(folder, seed, kFrames);
      CHECK(again.store == run.store);
      CHECK(again.object == run.object);
    }
  }
}
