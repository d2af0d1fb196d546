#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game {

// The bridge to a platform class of the phone build. Off the phone there is no such bridge,
// so it only reports what it would have created.
class NativePlugin : public hl::Component {
 public:
  // The application's package identifier, which prefixes every class name.
  static constexpr std::string_view kPackageIdentifier = "com.harborlight.game";

  void Init(bool init, std::string_view androindClassName);
};

}  // namespace game
