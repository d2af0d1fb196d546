/*
 * Checks the weighted and percentage draws, then the small string, dictionary and placement
 * helpers. The draw cases keep a Scene alive while they run and compare hit counts with the
 * expected share, using margins wide enough for chance. The edge cases pin the fallback to the
 * first key and the certain results at 0 and 100 percent. The helper cases are exact and need no
 * repeated runs.
 */
#include <doctest/doctest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/probability_calclator.h"

using game::ProbabilityCalclator;

TEST_CASE("weighted draws follow the weights") {
  hl::Scene scene(7);
  // The weights add up to 4, so of 8000 draws A should get a quarter, 2000, and B three quarters,
  // 6000. Reading counts["C"] inserts a 0 if C was never drawn.
  std::vector<std::pair<std::string, float>> weights{{"A", 1.f}, {"B", 3.f}, {"C", 0.f}};
  std::map<std::string, int> counts;
  for (int i = 0; i < 8000; ++i) ++counts[ProbabilityCalclator::DetermineFromDict(weights)];
  CHECK(counts["C"] == 0);
  CHECK(counts["A"] == doctest::Approx(2000).epsilon(0.1));
  CHECK(counts["B"] == doctest::Approx(6000).epsilon(0.05));
}

TEST_CASE("a draw that reaches the sum logs and returns the first key") {
  hl::Scene scene;
  hl::LogCapture log;
  // The sum is 0, so even the lowest draw reaches it and no key can be picked. The result is then
  // the first key plus one error.
  const std::vector<std::pair<char, int>> allZero{{'A', 0}, {'B', 0}};
  CHECK(ProbabilityCalclator::DetermineFromDict(allZero) == 'A');
  CHECK(log.Count(hl::LogLevel::Error, "抽選ができませんでした") == 1);
}

TEST_CASE("weights {A: 1, B: 0} give A, with a log line only on the exact upper draw") {
  hl::Scene scene(3);
  hl::LogCapture log;
  const std::vector<std::pair<char, float>> weights{{'A', 1.f}, {'B', 0.f}};
  // The fallback is also A, so the result is the same on the upper draw and only the log shows it.
  // The bound of 5 leaves room for a few such draws.
  for (int i = 0; i < 500; ++i) CHECK(ProbabilityCalclator::DetermineFromDict(weights) == 'A');
  CHECK(log.entries().size() < 5);
}

TEST_CASE("percentage tests scale by the decimals of the percentage") {
  hl::Scene scene(11);
  int hits = 0;
  for (int i = 0; i < 20000; ++i) hits += ProbabilityCalclator::DetectFromPercent(12.5f) ? 1 : 0;
  CHECK(hits == doctest::Approx(2500).epsilon(0.08));
  // A wrong comparison at either bound would show only on an occasional extreme draw, so the
  // certain cases are repeated for both the float and the int form.
  for (int i = 0; i < 1000; ++i) {
    CHECK(ProbabilityCalclator::DetectFromPercent(100.f));
    CHECK(ProbabilityCalclator::DetectFromPercent(100));
    CHECK_FALSE(ProbabilityCalclator::DetectFromPercent(0.f));
    CHECK_FALSE(ProbabilityCalclator::DetectFromPercent(0));
  }
}

TEST_CASE("a 0.5 percent chance is not rounded away") {
  hl::Scene scene(5);
  int hits = 0;
  for (int i = 0; i < 40000; ++i) hits += ProbabilityCalclator::DetectFromPercent(0.5f) ? 1 : 0;
  // The expected count is 200. Rounding 0.5 down to 0 would give no hits and rounding it up to 1
  // about 400, and both fall outside these bounds.
  CHECK(hits > 100);
  CHECK(hits < 300);
}

TEST_CASE("Split keeps empty pieces") {
  using game::StringExtensions;
  CHECK(StringExtensions::Split("a  b", " ") == std::vector<std::string>{"a", "", "b"});
  // The piece count is one more than the separator count, so an empty text gives one empty piece,
  // not an empty vector.
  CHECK(StringExtensions::Split("", " ") == std::vector<std::string>{""});
  CHECK(StringExtensions::Split(" x ", " ") == std::vector<std::string>{"", "x", ""});
  CHECK(StringExtensions::Split("a--b", "--") == std::vector<std::string>{"a", "b"});
}

TEST_CASE("GetValueOrDefault covers a missing dictionary and a missing key") {
  using game::DictionaryExtensions;
  const std::map<std::string, int> dict{{"a", 1}};
  CHECK(DictionaryExtensions::GetValueOrDefault(&dict, std::string("a"), 9) == 1);
  CHECK(DictionaryExtensions::GetValueOrDefault(&dict, std::string("b"), 9) == 9);
  // nullptr carries no type to deduce from, so the dictionary type is spelled out here.
  CHECK(DictionaryExtensions::GetValueOrDefault<std::map<std::string, int>>(nullptr, std::string("a"), 9) == 9);
}

TEST_CASE("placement helpers change one axis only") {
  hl::Scene scene;
  hl::GameObject* parent = scene.CreateGameObject("p");
  parent->transform().SetPosition({0.f, 10.f, 0.f});
  hl::GameObject* object = scene.CreateGameObject("o", &parent->transform());
  object->transform().SetLocalPosition({1.f, 2.f, 3.f});
  game::PlacementExtension::SetPositionY(*object, 0.5f);
  CHECK(object->transform().position().y == doctest::Approx(0.5f));
  CHECK(object->transform().position().x == doctest::Approx(1.f));
  game::PlacementExtension::SetLocalPositionX(*object, 4.f);
  game::PlacementExtension::AddLocalPositionY(*object, 1.f);
  CHECK(object->transform().localPosition().x == doctest::Approx(4.f));
  // The parent sits at y 10, so world y 0.5 was local y -9.5, and adding 1 gives -8.5.
  CHECK(object->transform().localPosition().y == doctest::Approx(-8.5f));
  game::PlacementExtension::SetLocalEulerAngles(*object, 10.f, 20.f, 30.f);
  game::PlacementExtension::SetLocalEulerAngleZ(*object, 45.f);
  const hl::Vec3 angles = object->transform().localEulerAngles();
  CHECK(angles.x == doctest::Approx(10.f));
  CHECK(angles.y == doctest::Approx(20.f));
  CHECK(angles.z == doctest::Approx(45.f));
}

TEST_CASE("random strings are lower-case letters of the asked length") {
  const std::string text = game::StringUtility::GenerateRandomString(40);
  CHECK(text.size() == 40);
  // An empty string would pass this check too, so the length is checked first.
  CHECK(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);
}
