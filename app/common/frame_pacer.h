#pragma once

#include <algorithm>

namespace app {

// Turns real time into fixed 60 Hz game steps: never more steps than real time allows, and
// after a stall (a dragged window, a breakpoint, a slow disk) at most a few, the rest of the
// lost time dropped, so the game slows down instead of racing to catch up.
class FramePacer {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxStepsPerFrame = 4;

  // The steps to run for the real time elapsed since the last call (negative or absurd
  // clock readings count as no time).
  int StepsFor(double elapsedSeconds) {
    if (!(elapsedSeconds > 0.0)) elapsedSeconds = 0.0;
    owed_ = std::min(owed_ + elapsedSeconds, kStep * (kMaxStepsPerFrame + 1));
    int steps = 0;
    while (owed_ >= kStep && steps < kMaxStepsPerFrame) {
      owed_ -= kStep;
      ++steps;
    }
    if (steps == kMaxStepsPerFrame) owed_ = std::min(owed_, kStep * 0.5);
    return steps;
  }

  // Seconds until the next step is due: how long a frame may wait where the display does not
  // pace the swaps.
  double SecondsToNextStep() const { return std::max(0.0, kStep - owed_); }

  // While the game is paused nothing is owed.
  void Reset() { owed_ = 0.0; }

 private:
  double owed_ = 0.0;
};

}  // namespace app
