/*
 * Follows the lock's paying sound in the real game scene while the hero pays, opens the bag and
 * walks off. PayingClip lays out a temporary clips folder, PayingScene starts the game on it with
 * a chosen save, and Paying() counts the players sounding the clip. A count of 1 means one steady
 * loop; 0 means silence.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/content/object_path.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/flow/application_start.h"
#include "game/foundation/user_data.h"
#include "game/progression/island_lock.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/flow/sound_probe.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/real_game_scene.h"

using game::UserData;

namespace {

// The lock's paying sound as the build made it, alone in a clips folder.
struct PayingClip {
  // The folders must exist before the copy, since copy_file does not create them. With this one
  // file copied, LoadFolder is expected to return exactly one clip.
  PayingClip() {
    std::filesystem::create_directories(sounds.File("Audio/SE"));
    std::filesystem::copy_file(HL_BINARY_DIR "/assets/Audio/SE/SE_unlocking.wav", sounds.File("Audio/SE/SE_unlocking.wav"));
  }
  TempDir sounds;
};

// The real "Game" scene on the first island with that sound, the hero rich.
struct PayingScene : PayingClip, game_test::RealGameScene {
  // PayingClip is the first base, so it is built first and its folder is ready when
  // sounds.File("") is passed to the scene setup.
  PayingScene()
      : RealGameScene(game_test::GameSceneSetup()
                          .Progress([] {
                            UserData::SetFocusIslandIndex(0);
                            UserData::SetStoryIndex(2);
                            // Plenty of coins, so the payment does not stop for want of money
                            // while the sound is being timed.
                            UserData::SetCoins(100000);
                          })
                          .Clips(sounds.File(""))
                          .CaptureLog()) {
    scene.Step();
    ui_tap::SkipLoading(scene);
  }

  // How many players sound the paying clip now, and whether they loop it.
  int Paying(bool* looping = nullptr) const { return sound_probe::SoundingIn(scene, "SE_unlocking", looping); }
  hl::Transform& Hero() const { return hl::FindObjectByPath(scene, "IslandGroup/Hero")->transform(); }

};

}  // namespace

TEST_CASE("the lock's paying sound is a loop: it plays for the whole payment and ends 0.25 s after the payer leaves") {
  // The second run opens the bag halfway through the payment; the first leaves it shut, so the
  // plain case is checked by itself.
  for (const bool bagMidway : {false, true}) {
    CAPTURE(bagMidway);
    PayingScene game;
    const std::vector<std::shared_ptr<hl::AudioClip>> clips = hl::AudioClips::LoadFolder("Audio/SE");
    REQUIRE(clips.size() == 1);
    const std::shared_ptr<hl::AudioClip>& clip = clips[0];
    CHECK(clip->loops());
    auto* lock = hl::FindObjectByPath(game.scene, "IslandGroup/SecondIslandLock")->GetComponent<game::IslandLock>();
    REQUIRE(lock != nullptr);

    game.Hero().SetPosition({20.f, 0.f, 14.f});
    game.Seconds(0.1f);
    bool looping = false;
    REQUIRE(game.Paying(&looping) == 1);
    CHECK(looping);
    // Far past the clip's own length, and still only the one player.
    game.Seconds(static_cast<float>(clip->length()) + 1.f);
    CHECK(game.Paying() == 1);
    if (bagMidway) {
      ui_tap::Tap(game.scene, "UI/HUD/ButtonBag");
      REQUIRE(hl::FindObjectByPath(game.scene, "UI/BagWindow")->activeInHierarchy());
      // The open bag silences the sound. After closing, the wait beyond the clip's length shows
      // that it loops again and did not just play once.
      CHECK(game.Paying() == 0);
      ui_tap::Tap(game.scene, "UI/BagWindow/Panel/Close");
      REQUIRE_FALSE(hl::FindObjectByPath(game.scene, "UI/BagWindow")->activeInHierarchy());
      game.Seconds(0.1f);
      CHECK(game.Paying() == 1);
      game.Seconds(static_cast<float>(clip->length()) + 0.5f);
      CHECK(game.Paying() == 1);
    }
    // Some price must be left, or the silence below could come from a finished payment and not
    // from the hero leaving.
    REQUIRE(lock->unlockPrice > 0);

    game.Hero().SetPosition({0.f, 0.f, -24.f});
    // At 0.2 s the sound still runs; the next 0.1 s makes 0.3 s and passes the 0.25 s limit.
    game.Seconds(0.2f);
    CHECK(game.Paying() == 1);
    game.Seconds(0.1f);
    CHECK(game.Paying() == 0);
  }
}
