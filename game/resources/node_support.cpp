/*
 * Shared steps for plants and rocks that are harvested and grow back. A node reads its fruit's
 * full scale once through InitialScale, takes fruit by shrinking it to zero, and later hands that
 * scale to Regrow. The fruit objects are never destroyed here, so the same list serves the next
 * cycle.
 */
#include "game/resources/node_support.h"

#include <string>

#include "engine/content/instantiate.h"
#include "engine/log/debug.h"
#include "engine/tween/tween.h"
#include "game/audio/se_manager.h"

namespace game::node_support {

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(name), 0.f, 1.f, 1.f);
}

hl::Vec3 InitialScale(const std::vector<hl::Handle<hl::GameObject>>& fruits, const hl::GameObject& node) {
  if (!fruits.empty()) {
    if (hl::GameObject* first = fruits.front().get()) return first->transform().localScale();
  }
  hl::Debug::LogError(node.path() + ": FruitList has no first entry; its fruit regrows to nothing");
  return hl::Vec3{0.f};
}

void TakeSlice(std::vector<hl::Handle<hl::GameObject>>& fruits, std::size_t first, std::size_t count,
               const hl::Template& product) {
  // Stops at the end of the list: first 5 and count 5 on seven entries takes 5 and 6.
  for (std::size_t i = first; i < first + count && i < fruits.size(); ++i) {
    hl::GameObject* fruit = fruits[i].get();
    if (!fruit) continue;
    hl::Transform& from = fruit->transform();
    if (hl::GameObject* copy = hl::Instantiate(product)) {
      copy->transform().SetPosition(from.position());
      copy->transform().SetLocalScale(from.localScale());
      copy->transform().SetLocalEulerAngles(from.localEulerAngles());
    }
    // Shrinks last, because the copy takes its scale from this fruit.
    from.SetLocalScale(hl::Vec3{0.f});
  }
}

void Regrow(std::vector<hl::Handle<hl::GameObject>>& fruits, hl::Vec3 scale) {
  for (const hl::Handle<hl::GameObject>& entry : fruits) {
    hl::GameObject* fruit = entry.get();
    if (!fruit) continue;
    // Starts from zero even for fruit that was never taken, so the whole list grows together.
    fruit->transform().SetLocalScale(hl::Vec3{0.f});
    hl::Tween::Scale(fruit->transform(), scale, 1.f);
  }
}

}  // namespace game::node_support
