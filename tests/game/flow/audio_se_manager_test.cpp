/*
 * Tests the effects side of the audio object, where thirty players are shared by all effects.
 * PlaySE takes a name and, if wanted, a delay, a pitch and a volume, and EffectsPlaying counts the
 * players that sound afterwards. Clip lengths turn into exact step counts at 60 a second: Click 6,
 * SE_Getcash 18, SE_unlocking 30. Two clocks are at work: a delay runs on game time, while a
 * sounding effect ignores the time scale.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/log/debug.h"
#include "tests/game/flow/audio_rig.h"

using game::UserData;

TEST_CASE("PlaySE plays the effect once on a free player with its pitch and volume") {
  AudioRig rig;
  rig.se->PlaySE("SE_Getcash", 0.f, 1.5f, 0.25f);
  REQUIRE(rig.EffectsPlaying("SE_Getcash") == 1);
  hl::AudioSource* player = rig.Effects().front();
  CHECK(player->pitch() == 1.5f);
  CHECK(player->volume() == 0.25f);
  rig.scene.Step(11);  // 0.3 s at 1.5 times the speed: 12 frames
  CHECK(rig.EffectsPlaying() == 1);
  rig.scene.Step();
  CHECK(rig.EffectsPlaying() == 0);
}

TEST_CASE("an empty or unknown effect name is one log line and plays nothing") {
  struct Case {
    const char* name;
    const char* line;
  };
  for (const Case& c : {Case{"", "SE名空です。"}, Case{"SE_Nothing", "SE_Nothingという名前のSEがありません"},
                        Case{"BGM_Main_Sea", "BGM_Main_Seaという名前のSEがありません"}}) {
    CAPTURE(c.name);
    AudioRig rig;
    hl::LogCapture log;
    rig.se->PlaySE(c.name);
    // The delayed request is reported as well, but only once, even though the 60 steps run past
    // its 0.5 s. Two requests therefore give two lines.
    rig.se->PlaySE(c.name, 0.5f);
    rig.scene.Step(60);
    CHECK(log.entries().size() == 2);
    CHECK(log.Count(hl::LogLevel::Log, c.line) == 2);
    CHECK(rig.EffectsPlaying() == 0);
  }
}

TEST_CASE("thirty effects play at once and the thirty-first is dropped") {
  AudioRig rig;
  for (int i = 0; i < 30; ++i) rig.se->PlaySE("SE_Getcash");
  rig.se->PlaySE("Click");
  CHECK(rig.EffectsPlaying("SE_Getcash") == 30);
  CHECK(rig.EffectsPlaying("Click") == 0);
  rig.scene.Step(18);
  // With all thirty free again nothing sounds, so the refused Click was dropped and did not wait
  // for a player.
  CHECK(rig.EffectsPlaying() == 0);
  rig.se->PlaySE("Click");
  CHECK(rig.EffectsPlaying("Click") == 1);
}

TEST_CASE("a freed player takes the next effect while the others go on") {
  AudioRig rig;
  rig.se->PlaySE("Click");
  for (int i = 0; i < 29; ++i) rig.se->PlaySE("SE_Getcash");
  // Click and 29 others fill all thirty players. After 6 steps only Click's is free, and the
  // others still have 12 steps to go.
  rig.scene.Step(6);  // the click has ended
  rig.se->PlaySE("SE_unlocking");
  CHECK(rig.EffectsPlaying("SE_unlocking") == 1);
  CHECK(rig.EffectsPlaying("SE_Getcash") == 29);
}

TEST_CASE("a delayed effect waits in game time and freezes with it") {
  AudioRig rig;
  rig.se->PlaySE("Click", 0.5f);
  // The delay of 0.5 s is 30 steps. 29 pass, the 120 frozen ones do not count, and a single step
  // after the freeze starts the effect.
  rig.scene.Step(29);
  CHECK(rig.EffectsPlaying() == 0);
  rig.scene.SetTimeScale(0.f);
  rig.scene.Step(120);
  CHECK(rig.EffectsPlaying() == 0);
  rig.scene.SetTimeScale(1.f);
  rig.scene.Step();
  CHECK(rig.EffectsPlaying("Click") == 1);
}

TEST_CASE("muting effects stops new ones and lets those already playing finish") {
  AudioRig rig;
  rig.se->PlaySE("SE_unlocking");
  UserData::SetIsMute(true);
  rig.se->PlaySE("Click");
  CHECK(rig.EffectsPlaying("Click") == 0);
  // The effect lasts 30 steps, so it must still sound after 29 even though effects have been muted
  // since its start.
  rig.scene.Step(29);
  CHECK(rig.EffectsPlaying("SE_unlocking") == 1);
  rig.scene.Step();
  CHECK(rig.EffectsPlaying() == 0);
  UserData::SetIsMute(false);
  rig.se->PlaySE("Click");
  CHECK(rig.EffectsPlaying("Click") == 1);
}

TEST_CASE("effects muted in the store before start-up stay silent") {
  AudioRig rig({.isMute = true});
  rig.se->PlaySE("Click");
  CHECK(rig.EffectsPlaying() == 0);
}

TEST_CASE("an effect delayed past a mute is not played") {
  AudioRig rig;
  rig.se->PlaySE("Click", 0.2f);
  // The request was made unmuted, and the mute comes during the 12 steps of waiting, so the
  // setting has to count when the delay ends too.
  UserData::SetIsMute(true);
  rig.scene.Step(30);
  CHECK(rig.EffectsPlaying() == 0);
}

TEST_CASE("StopSE stops every player of that effect and no other; an effect not playing is a no-op") {
  AudioRig rig;
  rig.se->PlaySE("SE_unlocking");
  rig.se->PlaySE("SE_unlocking");
  rig.se->PlaySE("SE_Getcash");
  rig.se->StopSE("Click");
  // Stopping an effect that is not playing must not touch the three that are.
  CHECK(rig.EffectsPlaying() == 3);
  rig.se->StopSE("SE_unlocking");
  CHECK(rig.EffectsPlaying("SE_unlocking") == 0);
  CHECK(rig.EffectsPlaying("SE_Getcash") == 1);
}

TEST_CASE("StopAllSE stops every effect and leaves the music") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  for (int i = 0; i < 5; ++i) rig.se->PlaySE("SE_Getcash");
  rig.se->StopAllSE();
  CHECK(rig.EffectsPlaying() == 0);
  CHECK(rig.Music().isPlaying());
}

TEST_CASE("effects play on while the game's time scale is 0") {
  AudioRig rig;
  rig.scene.SetTimeScale(0.f);
  rig.se->PlaySE("SE_Getcash");
  // Frozen game time does not hold a sounding effect: it ends after its usual 18 steps, unlike a
  // delay, which would still be waiting.
  rig.scene.Step(17);
  CHECK(rig.EffectsPlaying() == 1);
  rig.scene.Step();
  CHECK(rig.EffectsPlaying() == 0);
}
