/*
 * Picks the Japanese or English version of texts and objects. Each component asks for the language
 * once, in Awake or Start, and applies the result directly to its label or objects, so a later
 * language change has no effect on those already set up. A missing label or an empty handle is
 * skipped.
 */
#include "game/ui/localize.h"

#include "engine/ui/ui_elements.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/define.h"

namespace game {
namespace {

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

std::string WithLineBreaks(std::string text) {
  // The pattern is two characters, a backslash and an n, and shrinks to one real line break. The
  // search resumes just after it, so pairs standing side by side are all replaced.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
    text.replace(at, 2, "\n");
  }
  return text;
}

void LocalizeLabel::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("JapanText", JapanText);
  f.Field("EnglishText", EnglishText);
}

void LocalizeLabel::Awake() {
  // A reference, so the converted text is stored back into the field; the other language's text
  // stays as it was typed.
  std::string& chosen = Define::IsJapanese() ? JapanText : EnglishText;
  chosen = WithLineBreaks(std::move(chosen));
  if (auto* label = GetComponent<hl::UiLabel>()) label->SetText(chosen);
}

void FastLocalizeLabel::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("Text_JP", Text_JP);
  f.Field("offsetY_JP", offsetY_JP);
  f.Field("Text_EN", Text_EN);
  f.Field("offsetY_EN", offsetY_EN);
}

void FastLocalizeLabel::Start() {
  auto* label = GetComponent<hl::UiLabel>();
  if (!label) return;
  if (Define::IsJapanese()) {
    label->SetText(Text_JP);
    // The offset is added to the position set in the scene, so it must be applied only once per
    // object.
    PlacementExtension::AddLocalPositionY(gameObject(), offsetY_JP);
    return;
  }
  label->SetText(Text_EN);
  PlacementExtension::AddLocalPositionY(gameObject(), offsetY_EN);
  // Only the English branch gets here. A spacing of 12 becomes 8, while 5 stays 5.
  if (label->lineSpacing() > kEnglishMaxLineSpacing) label->SetLineSpacing(kEnglishMaxLineSpacing);
}

void FastLocalizeWorldText::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("jpText", jpText);
}

void FastLocalizeWorldText::Start() {
  // On other devices nothing is touched: the label keeps its text and the separate object its
  // scene state.
  if (!Define::IsJapanese()) return;
  SetShown(jpText, true);
  if (auto* label = GetComponent<hl::UiLabel>()) label->SetText("");
}

void LocalizeObject::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("Popup", Popup);
}

void LocalizeObject::Start() {
  // A scene that lists fewer than two versions shows what it has by the same rule.
  const bool japanese = Define::IsJapanese();
  // Index 0 follows the language and index 1 its opposite; further entries are left alone.
  if (!Popup.empty()) SetShown(Popup[0], japanese);
  if (Popup.size() > 1) SetShown(Popup[1], !japanese);
}

}  // namespace game
