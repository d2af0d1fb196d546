/*
 * Checks when the notice about unkept progress appears, what it says, how it goes away and where
 * it is drawn. A SwitchedStore is installed as the save backend and answers Keeps from a bool the
 * test owns, so flipping that bool mid-test plays the part of storage filling or freeing.
 * NoticeRig wires this up for a scene holding just the notice template. The last case loads the
 * real game scene instead, because drawing order depends on the other canvases there.
 */
#include <doctest/doctest.h>

#include <memory>
#include <string>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_system.h"
#include "game/flow/application_start.h"
#include "game/ui/storage_notice.h"
#include "tests/game/all_components.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/ui/screen_rig.h"

namespace {

constexpr const char* kBanner = "UI/StorageNotice/Banner";

// A store that keeps progress while `keeps` says so: a browser whose storage fills or frees.
struct SwitchedStore final : hl::StoreBackend {
  // A pointer, not a copy, so the test can change the answer after handing the store over. The
  // bool has to stay alive for as long as the store may be asked.
  const bool* keeps;
  explicit SwitchedStore(const bool* k) : keeps(k) {}
  std::vector<hl::StoreEntry> LoadAll() override { return {}; }
  void Put(const std::string&, const hl::StoreValue&) override {}
  void Erase(const std::string&) override {}
  void EraseAll() override {}
  void Apply(const std::vector<hl::StoreChange>&) override {}
  void Flush() override {}
  bool Keeps() const override { return *keeps; }
};

struct NoticeRig : screen_test::ScreenRig {
  explicit NoticeRig(const char* language = "en")
      : ScreenRig(R"({"template": "Prefabs/UI/StorageNotice"})", "", "", language) {
    // Runs after the base constructor has stepped its first frame, so that frame used the earlier
    // backend. `keeps` is already true here, since member initializers run before this body.
    hl::SaveStore::UseBackend(std::make_unique<SwitchedStore>(&keeps));
  }
  std::string Text() { return Get<hl::UiLabel>(kBanner + std::string("/Text")).text(); }

  bool keeps = true;
};

}  // namespace

TEST_CASE("where progress is not kept the notice shows once, in the device language, and goes after a while") {
  struct Case {
    const char* language;
    const char* says;
  };
  for (const Case& c : {Case{"en", "Progress will not be kept"}, Case{"ja", "進行状況は保存されません"}}) {
    CAPTURE(c.language);
    NoticeRig rig(c.language);
    rig.keeps = false;
    rig.scene.Step();
    REQUIRE(rig.Shown(kBanner));
    CHECK(rig.Text().find(c.says) != std::string::npos);
    // The two waits end 0.2 s before and 0.2 s after the limit, about 12 frames either side, so
    // the check doesn't hang on the exact frame.
    rig.Seconds(game::StorageNotice::kShownSeconds - 0.2f);
    CHECK(rig.Shown(kBanner));
    rig.Seconds(0.4f);
    CHECK_FALSE(rig.Shown(kBanner));
    // The store still keeps nothing, and the player has been told.
    rig.Seconds(10.f);
    CHECK_FALSE(rig.Shown(kBanner));
  }
}

TEST_CASE("a tap anywhere puts the notice away, and the interface lets that tap through to the game") {
  NoticeRig rig;
  rig.keeps = false;
  rig.scene.Step();
  REQUIRE(rig.Shown(kBanner));
  const hl::Vec2 at = rig.CentreOf(kBanner);
  rig.input().PointerDown(at.x, at.y);
  rig.scene.Step();
  // Checked while the pointer is still down: the notice must go on the press itself, without
  // waiting for the release, and must not claim the touch.
  CHECK_FALSE(hl::UiSystem::Of(rig.scene).pointerCaptured());
  CHECK_FALSE(rig.Shown(kBanner));
  rig.input().PointerUp(at.x, at.y);
  rig.Seconds(1.f);
  CHECK_FALSE(rig.Shown(kBanner));
}

TEST_CASE("a store that keeps progress shows no notice until it stops keeping it, and then only once") {
  NoticeRig rig;
  rig.Seconds(10.f);
  CHECK_FALSE(rig.Shown(kBanner));
  // The storage fills during play.
  rig.keeps = false;
  rig.scene.Step();
  CHECK(rig.Shown(kBanner));
  ui_tap::TapAt(rig.scene, {320.f, 200.f});
  CHECK_FALSE(rig.Shown(kBanner));
  // It frees and fills again.
  rig.keeps = true;
  // A full second of working storage gives the notice time to reset if it wrongly forgot that it
  // had been shown.
  rig.Seconds(1.f);
  rig.keeps = false;
  rig.Seconds(1.f);
  CHECK_FALSE(rig.Shown(kBanner));
}

TEST_CASE("in the game the notice is drawn over the loading cover that opens it") {
  FreshSave save;
  // The audio root points at an empty folder, so the game scene finds no sound files to play.
  TempDir silence;
  const std::string previousContent = hl::Resources::ContentRoot();
  hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
  hl::AudioClips::SetAssetsRoot(silence.File(""));
  hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
  game_test::RegisterAllComponents();
  hl::Device::SetScreenSize(640, 1136);
  // Declared outside the block below, so it outlives the scene that depends on the store's answer.
  const bool keeps = false;
  hl::SaveStore::UseBackend(std::make_unique<SwitchedStore>(&keeps));
  {
    hl::LogCapture quiet;
    hl::Scene scene;
    game::StartApplication();
    REQUIRE(hl::LoadSceneFile(scene, HL_SOURCE_DIR "/content/scenes/Game.json"));
    scene.Step();
    hl::UiSystem& ui = hl::UiSystem::Of(scene);
    // Brings the shown list up to date with the step just taken before it is searched.
    ui.Refresh();
    int cover = -1, banner = -1;
    for (std::size_t i = 0; i < ui.shown().size(); ++i) {
      if (ui.shown()[i].path == "LoadingCanvas/Loading/Cover") cover = static_cast<int>(i);
      if (ui.shown()[i].path == "NoticeCanvas/StorageNotice/Banner") banner = static_cast<int>(i);
    }
    // Needed besides the next check: with the cover missing, `cover` stays -1 and a banner at
    // index 0 would still pass. A later index means drawn later, hence on top.
    CHECK(cover >= 0);
    CHECK(banner > cover);
  }
  hl::Resources::SetContentRoot(previousContent);
  hl::AudioClips::SetAssetsRoot("assets");
}
