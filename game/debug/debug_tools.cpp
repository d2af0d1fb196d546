/*
 * Lets a tester change coins or saved progress with a tap and read the frame rate. Each button
 * runs ButtonAssistant's own click handling first, then its change. The two that alter the saved
 * state finish with ReloadGame, so the scene starts again from the new values. FPSUI samples in
 * Update, and the LateUpdate it inherits writes the label.
 */
#include "game/debug/debug_tools.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/scene_navigator.h"
#include "game/foundation/user_data.h"
#include "game/progression/coin_wallet.h"

namespace game {
namespace {

void ReloadGame() {
  // Back to normal speed first, so a reload asked for at another time scale does not carry it
  // along.
  hl::Time::SetTimeScale(1.f);
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->LoadScene("Game");
}

}  // namespace

void DebugAddCoin::OnClick() {
  ButtonAssistant::OnClick();
  CoinWallet::Add(kCoins);
}

void BagButton::Awake() {
  ButtonAssistant::Awake();
  if (UserData::HideDebug() != 1) return;
  if (!_button) _button = GetComponent<hl::UiButton>();
  const hl::Color clear{1.f, 1.f, 1.f, 1.f / 255.f};
  if (_button) {
    // Every state gets the same faint colour, or a press or hover would bring the button back into
    // view.
    for (hl::UiButtonState state : {hl::UiButtonState::Normal, hl::UiButtonState::Pressed, hl::UiButtonState::Hover,
                                    hl::UiButtonState::Disabled}) {
      _button->SetStateColor(state, clear);
    }
  }
  if (_sprite) _sprite->SetColor(clear);
}

void BagButton::OnClick() {
  ButtonAssistant::OnClick();
  CoinWallet::Add(kCoins);
}

void DebugResetGame::OnClick() {
  ButtonAssistant::OnClick();
  hl::SaveStore::DeleteAll();
  ReloadGame();
}

void DebugSwitchChara::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("IsTestBoss", IsTestBoss);
}

void DebugSwitchChara::OnClick() {
  ButtonAssistant::OnClick();
  if (IsTestBoss) {
    // The same step CloseStory reaches after story 2: index 3 with Elina unlocked, here with the
    // focus on island 0.
    UserData::SetFocusIslandIndex(0);
    UserData::SetIsClearFirstIsland(0);
    UserData::SetStoryIndex(3);
    UserData::SetIsUnlockElina(1);
  } else {
    UserData::SetUseNewChara(UserData::UseNewChara() == 1 ? 0 : 1);
  }
  ReloadGame();
}

hl::Vec2 TestUI::DrawScale() {
  return {static_cast<float>(hl::Device::ScreenWidth()) / SCREEN_SIZE.x,
          static_cast<float>(hl::Device::ScreenHeight()) / SCREEN_SIZE.y};
}

void FPSUI::Update() {
  const float dt = hl::Time::unscaledDeltaTime();
  // A zero step would divide by zero below, so such a frame gives no sample.
  if (dt <= 0.f) return;
  _fpsList.push_back(1.f / dt);
  if (static_cast<float>(_fpsList.size()) >= FPS_COUNT) {
    float sum = 0.f;
    for (float sample : _fpsList) sum += sample;
    // The mean of the rates, not frames over time: samples of 10 and 50 give 30.
    _fps = sum / static_cast<float>(_fpsList.size());
    _fpsList.clear();
  }
}

void FPSUI::UpdateGUI() {
  hl::UiLabel* label = GetComponent<hl::UiLabel>();
  if (!label) return;
  char text[32];
  std::snprintf(text, sizeof text, "FPS %.1f", static_cast<double>(_fps));
  if (label->text() != text) label->SetText(text);
}

}  // namespace game
