/*
 * Tests the music side of the audio object: AudioRig writes short clips, starts both managers and
 * hands out the one music player, whose clip, time and volume are checked after a counted number
 * of steps. Times follow from 60 steps a second, so 30 steps are 0.5 s of a track. A fade lowers
 * the player's own volume, and ending it in any way must bring back 0.5, or the next track would
 * start too quietly. The later tests cover muting through the saved settings, pausing, pitch and a
 * scene load.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/log/debug.h"
#include "tests/game/flow/audio_rig.h"

using game::UserData;

TEST_CASE("the audio object has one listener, one music player and thirty effect players, all silent") {
  AudioRig rig;
  CHECK(rig.object->GetComponents<hl::AudioListener>().size() == 1);
  // One player for music and thirty for effects. Music() relies on the music player being the
  // first in this list.
  REQUIRE(rig.Sources().size() == 31);
  CHECK(rig.Music().volume() == 0.5f);
  CHECK(rig.Music().loop());
  for (hl::AudioSource* effect : rig.Effects()) {
    CHECK(effect->volume() == 1.f);
    CHECK_FALSE(effect->loop());
  }
  for (hl::AudioSource* source : rig.Sources()) CHECK_FALSE(source->isPlaying());
  CHECK(rig.bgm->IsBGM());
  CHECK_FALSE(rig.se->IsBGM());
  CHECK(game::BGMManager::Instance() == rig.bgm);
  CHECK(game::SEManager::Instance() == rig.se);
}

TEST_CASE("PlayBGM plays the named track from its start and loops it") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  CHECK(rig.Music().isPlaying());
  CHECK(rig.MusicName() == "BGM_Main_Sea");
  CHECK(rig.Music().time() == 0.f);
  rig.scene.Step(150);  // 2.5 s of a 2 s track
  CHECK(rig.Music().isPlaying());
  // 2.5 s less one full pass of 2 s leaves 0.5 s into the second pass.
  CHECK(rig.Music().time() == doctest::Approx(0.5));
}

TEST_CASE("an empty or unknown track name is a warning and the music goes on") {
  struct Case {
    const char* name;
    const char* warning;
  };
  // The third name belongs to an effect that does exist, which shows that music is looked up among
  // the music tracks alone.
  for (const Case& c : {Case{"", "BGM名空です。"}, Case{"BGM_Nothing", "BGM_Nothingという名前のBGMがありません"},
                        Case{"SE_Getcash", "SE_Getcashという名前のBGMがありません"}}) {
    CAPTURE(c.name);
    AudioRig rig;
    rig.bgm->PlayBGM("BGM_Main_Sea");
    rig.scene.Step(30);
    // Capturing starts only after the good track is playing, so the single entry must come from
    // the bad request.
    hl::LogCapture log;
    rig.bgm->PlayBGM(c.name);
    CHECK(log.entries().size() == 1);
    CHECK(log.Count(hl::LogLevel::Warning, c.warning) == 1);
    CHECK(rig.MusicName() == "BGM_Main_Sea");
    CHECK(rig.Music().time() == doctest::Approx(0.5));
  }
}

TEST_CASE("requesting the track that is playing does not restart it; another track starts from its beginning") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.scene.Step(30);
  rig.bgm->PlayBGM("BGM_Main_Sea");
  CHECK(rig.Music().time() == doctest::Approx(0.5));
  rig.bgm->PlayBGM("BGM_Main_Island");
  CHECK(rig.MusicName() == "BGM_Main_Island");
  CHECK(rig.Music().time() == 0.f);
  CHECK(rig.Music().isPlaying());
}

TEST_CASE("a fade-out takes the track from 0.5 to silence in about 0.56 s of game time, then stops it") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.bgm->FadeOutBGM();
  rig.scene.Step(10);
  // The fade takes 0.9 a second, which is 0.015 a step: 0.5 - 0.15 = 0.35 after 10 steps. After 33
  // steps 0.005 is left, and the 34th step reaches silence.
  CHECK(rig.Music().volume() == doctest::Approx(0.5 - 10 * 0.9 / 60));
  rig.scene.Step(23);
  CHECK(rig.Music().isPlaying());
  rig.scene.Step();
  CHECK_FALSE(rig.Music().isPlaying());
  // The volume returns to 0.5 as soon as the track has stopped, ready for the next one.
  CHECK(rig.Music().volume() == 0.5f);
}

TEST_CASE("a fade-out with a next track starts that track when the first has faded") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.bgm->FadeOutBGM("BGM_Main_Island");
  rig.scene.Step(34);
  CHECK(rig.Music().isPlaying());
  CHECK(rig.MusicName() == "BGM_Main_Island");
  CHECK(rig.Music().volume() == 0.5f);
  // Another second shows that the finished fade does not carry over to the new track.
  rig.scene.Step(60);
  CHECK(rig.Music().volume() == 0.5f);
}

TEST_CASE("a fade-out holds while the time scale is 0") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.bgm->FadeOutBGM();
  rig.scene.Step(10);
  const float volume = rig.Music().volume();
  rig.scene.SetTimeScale(0.f);
  // 300 steps would be enough for almost nine fades if the fade ran on real frames.
  rig.scene.Step(300);
  CHECK(rig.Music().volume() == volume);
  CHECK(rig.Music().isPlaying());
}

TEST_CASE("requesting the fading track neither restarts it nor ends the fade") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.scene.Step(30);
  rig.bgm->FadeOutBGM();
  rig.scene.Step(10);
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.scene.Step();
  // 10 steps before the request and 1 after it make 11, so 0.5 - 0.165 = 0.335. The track stands
  // at 30 + 11 = 41 steps, and the fade still ends on its 34th step.
  CHECK(rig.Music().volume() == doctest::Approx(0.5 - 11 * 0.9 / 60));
  CHECK(rig.Music().time() == doctest::Approx(41.0 / 60.0));
  rig.scene.Step(23);
  CHECK_FALSE(rig.Music().isPlaying());
}

TEST_CASE("music muted in the store plays nothing but remembers the track for the unmute") {
  AudioRig rig({.isMuteBGM = true});
  rig.bgm->PlayBGM("BGM_Main_Island");
  rig.scene.Step(10);
  CHECK_FALSE(rig.Music().isPlaying());
  // Changing the saved setting is enough: the manager reacts at once, with no step in between, and
  // starts the remembered track from 0.
  UserData::SetIsMuteBGM(false);
  CHECK(rig.Music().isPlaying());
  CHECK(rig.MusicName() == "BGM_Main_Island");
  CHECK(rig.Music().time() == 0.f);
}

TEST_CASE("muting music stops the track at once; unmuting starts it again from its beginning") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.scene.Step(30);
  UserData::SetIsMuteBGM(true);
  CHECK_FALSE(rig.Music().isPlaying());
  // A request made while muted replaces the remembered track, so the unmute brings the island
  // music and not the sea music that was cut off.
  rig.bgm->PlayBGM("BGM_Main_Island");
  CHECK_FALSE(rig.Music().isPlaying());
  UserData::SetIsMuteBGM(false);
  CHECK(rig.MusicName() == "BGM_Main_Island");
  CHECK(rig.Music().isPlaying());
  CHECK(rig.Music().time() == 0.f);
}

TEST_CASE("muting sound effects leaves the music playing") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  UserData::SetIsMute(true);
  rig.scene.Step();
  CHECK(rig.Music().isPlaying());
  rig.bgm->PlayBGM("BGM_Main_Island");
  CHECK(rig.MusicName() == "BGM_Main_Island");
}

TEST_CASE("pause holds the track and ends a fade, resume goes on; stop ends it at full volume") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.scene.Step(30);
  rig.bgm->FadeOutBGM();
  rig.scene.Step(5);
  rig.bgm->Pause();
  CHECK_FALSE(rig.Music().isPlaying());
  CHECK(rig.Music().volume() == 0.5f);
  rig.scene.Step(60);
  rig.bgm->Resume();
  CHECK(rig.Music().isPlaying());
  // 30 steps before the fade and 5 during it make 35. The 60 steps spent paused add nothing.
  CHECK(rig.Music().time() == doctest::Approx(35.0 / 60.0));
  rig.scene.Step(60);
  // A fade that was only held by the pause would have gone on after Resume and lowered the volume
  // by now.
  CHECK(rig.Music().volume() == 0.5f);

  rig.bgm->FadeOutBGM();
  rig.scene.Step(5);
  rig.bgm->StopBGM();
  CHECK_FALSE(rig.Music().isPlaying());
  CHECK(rig.Music().volume() == 0.5f);
  rig.scene.Step(60);
  CHECK(rig.Music().volume() == 0.5f);
}

TEST_CASE("a track that does not loop ends at its length") {
  AudioRig rig;
  rig.bgm->ChangeLoop(false);
  rig.bgm->PlayBGM("BGM_Main_Sea");
  // The track lasts 2 s, which is 120 steps, so it still sounds after 119 and ends on the next.
  rig.scene.Step(119);
  CHECK(rig.Music().isPlaying());
  rig.scene.Step();
  CHECK_FALSE(rig.Music().isPlaying());
}

TEST_CASE("ChangePitch sets every player's pitch") {
  AudioRig rig;
  rig.bgm->ChangePitch(1.5f);
  CHECK(rig.Music().pitch() == 1.5f);
  // Each manager changes its own players: the music's 1.5 leaves the effects at 1.
  for (hl::AudioSource* effect : rig.Effects()) CHECK(effect->pitch() == 1.f);
  rig.se->ChangePitch(0.5f);
  for (hl::AudioSource* effect : rig.Effects()) CHECK(effect->pitch() == 0.5f);
}

TEST_CASE("the music goes on across a scene load when its object survives loads") {
  AudioRig rig;
  rig.scene.DontDestroyOnLoad(rig.object);
  // The loader builds nothing and reports success, so whatever is left after the load is what
  // survived it.
  rig.scene.SetSceneLoader([](hl::Scene&, const std::string&) { return true; });
  rig.bgm->PlayBGM("BGM_Main_Sea");
  rig.scene.Step(30);
  REQUIRE(rig.scene.LoadSceneNow("Game"));
  rig.scene.Step();
  CHECK(rig.Music().isPlaying());
  // 30 steps before the load and 1 after it. The load itself takes no time from the track.
  CHECK(rig.Music().time() == doctest::Approx(31.0 / 60.0));
}

TEST_CASE("a music score plays like a recorded track, for the score's length") {
  AudioRig rig;
  rig.bgm->PlayBGM("BGM_Story");
  CHECK(rig.Music().isPlaying());
  CHECK(rig.MusicName() == "BGM_Story");
  // Four quarter notes at 120 beats a minute are 4 * 0.5 = 2 s. The tolerance comes to about 0.03
  // s.
  CHECK(rig.Music().clip()->length() == doctest::Approx(2.0).epsilon(0.01));
}
