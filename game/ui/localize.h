#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Texts and objects chosen by the device language: Japanese on a Japanese device, English
// everywhere else.

// Sets its label's text when the object is created; "\n" typed in the scene (a backslash and
// an n) becomes a line break.
class LocalizeLabel : public hl::Component {
 public:
  std::string JapanText;
  std::string EnglishText;

  void Fields(hl::FieldVisitor& fields) override;
  void Awake() override;
};

// Sets its label's text when it starts and nudges the label up or down for that language.
// English lines are kept close together: a line spacing above 8 is brought down to 8.
class FastLocalizeLabel : public hl::Component {
 public:
  static constexpr float kEnglishMaxLineSpacing = 8.f;

  std::string Text_JP;
  float offsetY_JP = 0.f;
  std::string Text_EN;
  float offsetY_EN = 0.f;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

// A world text whose Japanese version is a separate object: on a Japanese device that object
// shows and the own text is cleared.
class FastLocalizeWorldText : public hl::Component {
 public:
  hl::Handle<hl::GameObject> jpText;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

// Two versions of a popup, Japanese first, English second: only one is shown.
class LocalizeObject : public hl::Component {
 public:
  std::vector<hl::Handle<hl::GameObject>> Popup;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

// The text with every backslash-n pair replaced by a line break.
std::string WithLineBreaks(std::string text);

}  // namespace game
