/*
 * Turns a fighter's or ship's parts pale for a moment when its bar falls, then gives them their
 * own colours back. LateUpdate first runs down a flash in progress, then compares the bar with its
 * last reading. Begin saves the original part texts in kept_ and End writes them back; a filled
 * kept_ is also what marks a flash as running.
 */
#include "game/combat/hit_flash.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

// Reads the digits between the last '#' and the next space; anything but 6 or 8 hex digits comes
// back untouched. At 0.65, "#204060" becomes "#b1bcc7". With 8 digits the last two stay as they
// were.
std::string HitFlash::Whitened(const std::string& part, float amount) {
  const std::size_t hash = part.rfind('#');
  if (hash == std::string::npos) return part;
  const std::size_t end = part.find(' ', hash);
  const std::string digits = part.substr(hash + 1, end == std::string::npos ? std::string::npos : end - hash - 1);
  if (digits.size() != 6 && digits.size() != 8) return part;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    return part;
  }
  const unsigned long value = std::strtoul(digits.substr(0, 6).c_str(), nullptr, 16);
  const float t = std::clamp(amount, 0.f, 1.f);
  unsigned channel[3];
  for (int i = 0; i < 3; ++i) {
    const float c = static_cast<float>((value >> (16 - 8 * i)) & 0xffu);
    channel[i] = static_cast<unsigned>(c + (255.f - c) * t + 0.5f);
  }
  char colour[8];
  std::snprintf(colour, sizeof colour, "%02x%02x%02x", channel[0], channel[1], channel[2]);
  std::string out = part;
  out.replace(hash + 1, 6, colour);
  return out;
}

void HitFlash::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("bar", bar);
}

void HitFlash::LateUpdate() {
  if (flashing()) {
    left_ -= hl::Time::unscaledDeltaTime();
    if (left_ <= 0.f) End();
  }
  hl::SpriteRenderer* shown = bar.get();
  if (!shown || !shown->gameObject().activeInHierarchy()) {
    // Forgets the reading, so a bar that reappears is not compared with its old fill.
    lastFill_ = -1.f;
    return;
  }
  const float fill = shown->material().GetFloat("_Cutoff");
  // A bar that falls while the world is stopped is a window's doing (a bought level raises the
  // maximum), not a blow.
  const bool struck = lastFill_ >= 0.f && fill < lastFill_ - 1e-4f && hl::Time::timeScale() > 0.f;
  lastFill_ = fill;
  if (struck) Begin();
}

void HitFlash::OnDisable() {
  End();
  lastFill_ = -1.f;
}

void HitFlash::Begin() {
  left_ = kFlashSeconds;
  // A blow during a flash just extends it; saving again would keep the pale colours as the
  // originals.
  if (flashing()) return;
  for (hl::MeshRenderer* renderer : gameObject().GetComponentsInChildren<hl::MeshRenderer>()) {
    Kept kept{renderer, renderer->partTexts()};
    std::vector<std::string> pale;
    pale.reserve(kept.parts.size());
    for (const std::string& part : kept.parts) pale.push_back(Whitened(part, kWhiten));
    renderer->SetParts(std::move(pale));
    kept_.push_back(std::move(kept));
  }
}

void HitFlash::End() {
  for (Kept& kept : kept_) {
    // The renderer may be gone by now, for instance with a skin destroyed at death.
    if (hl::MeshRenderer* renderer = kept.renderer.get()) renderer->SetParts(std::move(kept.parts));
  }
  kept_.clear();
  left_ = 0.f;
}

}  // namespace game
