#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace hl {

// One trigger as the animator received it.
struct AnimatorTriggerRecord {
  std::string trigger;
  std::uint64_t frame = 0;

  friend bool operator==(const AnimatorTriggerRecord&, const AnimatorTriggerRecord&) = default;
};

// The animation controller of a model. Named triggers select the state of the same name,
// which the renderer poses the model from; headless it only keeps the state and a record of
// the most recent triggers for tests and dumps.
class Animator : public Component {
 public:
  // How many of the latest triggers the record keeps.
  static constexpr std::size_t kRecordLength = 64;

  // Enters the trigger's state (again, if already there). When the controller lists its
  // triggers, an unlisted name is refused with a log line and changes nothing.
  void SetTrigger(std::string_view trigger);
  bool HasTrigger(std::string_view trigger) const;

  const std::string& state() const { return state_; }
  bool IsInState(std::string_view state) const { return state_ == state; }
  // Seconds of game time since the current state was entered; the starting state is entered
  // when the animator wakes.
  float stateTime() const;

  // Oldest first; at most kRecordLength entries.
  const std::deque<AnimatorTriggerRecord>& record() const { return record_; }
  // The name of the latest trigger, empty before the first.
  std::string lastTrigger() const { return record_.empty() ? std::string() : record_.back().trigger; }
  void ClearRecord() { record_.clear(); }

  // The animation set the model is posed from ("Pirate", "Skeleton", ...).
  const std::string& controller() const { return controller_; }
  void SetController(std::string controller) { controller_ = std::move(controller); }
  const std::vector<std::string>& triggers() const { return triggers_; }
  void SetTriggers(std::vector<std::string> triggers) { triggers_ = std::move(triggers); }

  void Fields(FieldVisitor& fields) override;
  void Awake() override;

 private:
  std::string controller_;
  std::string state_ = "idle";
  std::vector<std::string> triggers_;
  std::deque<AnimatorTriggerRecord> record_;
  double stateEnteredAt_ = 0.0;
};

}  // namespace hl
