/*
 * Pins down how Event calls its handlers when the list changes during a raise, and how long a
 * Subscription keeps a handler attached. The handlers write to local lists or counters, so the
 * order and number of calls can be compared after Invoke returns.
 */
#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

using hl::Event;
using hl::Subscription;

TEST_CASE("handlers run in the order added; one added or removed during a raise counts from the next") {
  Event<int> event;
  std::vector<std::string> heard;
  // Declared ahead of the handlers because the first one captures it by reference; it holds the
  // real token by the time Invoke runs.
  Event<int>::Token second = 0;
  Event<int>::Token late = 0;
  event.Add([&](int round) {
    heard.push_back("first " + std::to_string(round));
    if (round == 1) {
      event.Remove(second);
      // Enough new handlers that a list growing under the raise moves in memory.
      for (int i = 0; i < 32; ++i) late = event.Add([&, i](int r) { if (i == 0) heard.push_back("late " + std::to_string(r)); });
    }
  });
  second = event.Add([&](int round) { heard.push_back("second " + std::to_string(round)); });
  event.Add([&](int round) { heard.push_back("third " + std::to_string(round)); });

  event.Invoke(1);
  CHECK(heard == std::vector<std::string>{"first 1", "second 1", "third 1"});
  heard.clear();
  event.Invoke(2);
  CHECK(heard == std::vector<std::string>{"first 2", "third 2", "late 2"});
  // Three handlers, less the removed one, plus 32 late ones make 34. The variable late holds the
  // token of the last one added, so removing it leaves 33.
  CHECK(event.size() == 34);
  event.Remove(late);
  CHECK(event.size() == 33);
}

TEST_CASE("a handler that removes itself runs once, and its neighbours keep their turn") {
  Event<> event;
  std::vector<int> heard;
  Event<>::Token self = 0;
  event.Add([&] { heard.push_back(0); });
  // The token is captured by reference, since Add returns it only after the lambda has been made.
  self = event.Add([&] {
    heard.push_back(1);
    event.Remove(self);
  });
  event.Add([&] { heard.push_back(2); });
  event.Invoke();
  event.Invoke();
  CHECK(heard == std::vector<int>{0, 1, 2, 0, 2});
}

TEST_CASE("a subscription removes its handler when it goes, is reset or is moved over") {
  Event<> event;
  int calls = 0;
  {
    Subscription<> held = event.Subscribe([&] { ++calls; });
    CHECK(held.active());
    event.Invoke();
  }
  event.Invoke();
  CHECK(calls == 1);
  CHECK(event.size() == 0);

  Subscription<> first = event.Subscribe([&] { calls += 10; });
  Subscription<> moved = std::move(first);
  CHECK_FALSE(first.active());
  event.Invoke();
  CHECK(calls == 11);
  // Assigning over a live subscription must drop the old handler: 11 + 100 gives 111, where a
  // handler left behind would give 121.
  moved = event.Subscribe([&] { calls += 100; });
  event.Invoke();
  CHECK(calls == 111);
  moved.Reset();
  CHECK(event.size() == 0);
}

TEST_CASE("a subscription that outlives its event lets go without touching it") {
  Subscription<int> kept;
  {
    auto event = std::make_unique<Event<int>>();
    kept = event->Subscribe([](int) {});
    CHECK(kept.active());
  }
  CHECK_FALSE(kept.active());
  kept.Reset();
}
