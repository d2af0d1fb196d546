#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_elements.h"

namespace game {

// Steps its sprite through numbered pictures ("{0}" in NameFormat is the frame number), one
// every Rate seconds. The first step comes Rate seconds after the start and shows Min + 1;
// a looping animation goes back to Min after Max, another stays on Max.
class CustomSpriteAnimation : public hl::Component {
 public:
  std::string NameFormat = "{0}";
  float Rate = 0.1f;
  int Min = 0;
  int Max = 0;
  bool Loop = false;

  void UpdateSprite();
  int frame() const { return _idx; }

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 private:
  void ScheduleNext();

  hl::UiSprite* _sprite = nullptr;
  int _idx = 0;
};

// The frame's sprite name: NameFormat with every "{0}" replaced by the number.
std::string FrameName(const std::string& format, int frame);

// The banners along the top and bottom edges: on screens at least twice as tall as wide they
// leave their anchors and move 50 units towards the middle, clear of the rounded corners.
class TopBanner : public hl::Component {
 public:
  static constexpr float kShift = 50.f;
  void Start() override;
};

class BotBanner : public hl::Component {
 public:
  void Start() override;
};

}  // namespace game
