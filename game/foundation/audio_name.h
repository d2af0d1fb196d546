/*
 * Names the sound clips as compile-time constants, so that callers such as the loading cover and
 * the story player pass a checked identifier instead of a loose string. Each clip is declared once
 * and then listed in either PLAYED or UNPLAYED, and ALL is joined from those two during
 * compilation. The three array sizes are written by hand and have to move together with the lists:
 * a new clip needs its constant, its list entry, that list's size and the size of ALL.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

// Every sound clip the game knows, by file name. Names beginning with "BGM_" are music in
// ResourcesDirectoryPath::AUDIO_BGM, the others sound effects in ResourcesDirectoryPath::AUDIO_SE.
struct AudioName {
  // The struct serves only as a scope for the constants, so making an object of it is ruled out.
  AudioName() = delete;

  // Played by the game.
  static constexpr std::string_view BGM_MAIN_FIRSTPROLOGUE = "BGM_Main_FirstPrologue";
  // The loading cover hands over to this when the save is at sea and the story progress is not 0;
  // at 0 the first sea story is shown instead.
  static constexpr std::string_view BGM_MAIN_SEA = "BGM_Main_Sea";
  // The island counterpart, started by the loading cover unless the progress is 1, which calls for
  // the first island story.
  static constexpr std::string_view BGM_MAIN_ISLAND = "BGM_Main_Island";
  static constexpr std::string_view BGM_STORY = "BGM_Story";
  // Takes the place of BGM_STORY for the Boss1 story alone.
  static constexpr std::string_view BGM_0_STORY_BOSS_APPEAR = "BGM_0_story_boss_appear";
  static constexpr std::string_view BGM_1_BOSS_WAR = "BGM_1_boss_war";
  // A name without the "BGM_" prefix counts as a sound effect, whether or not it begins with
  // "SE_".
  static constexpr std::string_view CLICK = "Click";
  static constexpr std::string_view BUBLE04 = "buble04";
  static constexpr std::string_view BUBLE02 = "buble02";
  // Identifiers are the file name in capitals with hyphens turned into underscores; the string
  // keeps the file's own case and hyphens. The story's next button plays this one.
  static constexpr std::string_view RCLICK_13693 = "rclick-13693";
  static constexpr std::string_view SE_ADD_FRIEND = "SE_Add_Friend";
  // The spelling belongs to the file name. Changing the string alone would make it name a
  // different clip.
  static constexpr std::string_view SE_AFFTER_CLEARBOSS = "SE_Affter_ClearBoss";
  static constexpr std::string_view SE_CLEARCHAPTER = "SE_ClearChapter";
  // Opening the settings panel stops this sound by name, since the panel halts game time.
  static constexpr std::string_view SE_UNLOCKING = "SE_unlocking";
  static constexpr std::string_view ITEM_UNLOCK = "item_unlock";
  static constexpr std::string_view SE_GETCASH = "SE_Getcash";
  static constexpr std::string_view SE_ATTACK = "SE_Attack";
  static constexpr std::string_view SE_FOOT_FARM_R = "SE_Foot_Farm_R";
  static constexpr std::string_view SE_FISHING_1 = "SE_Fishing_1";
  static constexpr std::string_view SE_FISHING_2 = "SE_Fishing_2";
  static constexpr std::string_view SE_FISHING_3 = "SE_Fishing_3";
  static constexpr std::string_view SE_GAMEOVER = "SE_GameOver";
  static constexpr std::string_view ENERGY_GET = "Energy_Get";
  static constexpr std::string_view SE_1_HIT_ROCK_TREE = "SE_1_hit_rock_tree";
  static constexpr std::string_view SE_TOMATOCORN = "SE_TomatoCorn";
  static constexpr std::string_view SE_0_CHICKEN = "SE_0_chicken";
  static constexpr std::string_view SE_PIG = "SE_Pig";
  static constexpr std::string_view SE_2_ENEMY_DIE = "SE_2_enemy_die";
  static constexpr std::string_view SE_3_HITTED_BYBOSS = "SE_3_hitted_byboss";
  static constexpr std::string_view SE_4_BOSS_DIE = "SE_4_boss_die";
  static constexpr std::string_view ETFX_SHOOT_ROCKET = "etfx_shoot_rocket";
  static constexpr std::string_view ETFX_SHOOT_ROCKET02 = "etfx_shoot_rocket02";
  static constexpr std::string_view ETFX_EXPLOSION_ROCKET = "etfx_explosion_rocket";
  static constexpr std::string_view SKILL_BOMB = "Skill_bomb";
  static constexpr std::string_view ETFX_EXPLOSION_NUKE = "etfx_explosion_nuke";

  // Shipped with the game but never played.
  static constexpr std::string_view BGM_3_STORY_LAST_BOSS = "BGM_3_story_last_boss";
  // The "BGM_" prefix marks music in this group too, so the folder rule does not depend on whether
  // a clip is played.
  static constexpr std::string_view BGM_4_LAST_BOSS_WAR = "BGM_4_last_boss_war";
  // To start playing a clip from this group, move its entry from UNPLAYED to PLAYED and change
  // both sizes, 42 to 41 and 35 to 36; ALL stays at 77.
  static constexpr std::string_view BUTTON_CLICK = "button-click";
  static constexpr std::string_view CASH_REGISTER_FAKE_88639 = "cash-register-fake-88639";
  static constexpr std::string_view ENERGY_LOSE = "Energy_Lose";
  static constexpr std::string_view ETFX_EXPLOSION_SPARKLE2 = "etfx_explosion_sparkle2";
  static constexpr std::string_view ETFX_SHOOT_FIREBALL = "etfx_shoot_fireball";
  static constexpr std::string_view ETFX_SHOOT_MAGIC = "etfx_shoot_magic";
  static constexpr std::string_view ETFX_SHOOT_ROCKET03 = "etfx_shoot_rocket03";
  static constexpr std::string_view ETFX_TARGET_HIT = "etfx_target_hit";
  static constexpr std::string_view FAILED = "Failed";
  static constexpr std::string_view GACHA = "Gacha";
  static constexpr std::string_view GET_ITEM = "get_item";
  static constexpr std::string_view GET_ITEM_2 = "get_item_2";
  static constexpr std::string_view GRASS_STEP = "grass_step";
  static constexpr std::string_view GRASS_STEP_2 = "grass_step_2";
  static constexpr std::string_view HIT_P00_A = "hit_p00_a";
  static constexpr std::string_view HIT_P12 = "hit_p12";
  static constexpr std::string_view ITEM_EQUIP_6904 = "item-equip-6904";
  static constexpr std::string_view POWERUPDRINK_POPUP = "powerupdrink_popup";
  static constexpr std::string_view RESULT_TOTAL = "Result_total";
  // A number at the end is part of the file name and does not mean that a clip without it is
  // declared here.
  static constexpr std::string_view SE_BUTTON_2 = "SE_button_2";
  static constexpr std::string_view SE_CLEAR = "SE_Clear";
  static constexpr std::string_view SE_CLICK_1 = "SE_Click_1";
  static constexpr std::string_view SE_FOOT_FARM = "SE_Foot_Farm";
  static constexpr std::string_view SE_FOOT_FARM_L = "SE_Foot_Farm_L";
  static constexpr std::string_view SE_FOOT_L = "SE_Foot_L";
  static constexpr std::string_view SE_FOOT_R = "SE_Foot_R";
  static constexpr std::string_view SE_FOOT_WATER = "SE_Foot_Water";
  static constexpr std::string_view SE_MAOUDAMASHII_SE_SOUND12 = "se_maoudamashii_se_sound12";
  static constexpr std::string_view SE_MIXKIT_1 = "SE_mixkit_1";
  static constexpr std::string_view SE_MIXKIT_2 = "SE_mixkit_2";
  static constexpr std::string_view SE_SELECT_VEGE = "SE_Select_Vege";
  static constexpr std::string_view SE_STEP_WATER_1 = "SE_Step_water_1";
  static constexpr std::string_view SE_STEP_WATER_2 = "SE_Step_water_2";
  static constexpr std::string_view SE_SWITCH = "SE_switch";
  static constexpr std::string_view SE_W_STEP_1 = "SE_w_step_1";
  static constexpr std::string_view SE_W_STEP_2 = "SE_w_step_2";
  static constexpr std::string_view SE_WATER = "SE_water";
  static constexpr std::string_view SOFT_GRASS_FOOT_STEP = "soft-grass-foot-step";
  static constexpr std::string_view SUNSHINE = "sunshine";
  static constexpr std::string_view SWING = "swing";

  // Every clip the game can ask for: each must be among the generated assets.
  static constexpr std::array<std::string_view, 35> PLAYED = {
      BGM_MAIN_FIRSTPROLOGUE,
      BGM_MAIN_SEA,
      BGM_MAIN_ISLAND,
      BGM_STORY,
      BGM_0_STORY_BOSS_APPEAR,
      BGM_1_BOSS_WAR,
      CLICK,
      BUBLE04,
      BUBLE02,
      RCLICK_13693,
      SE_ADD_FRIEND,
      SE_AFFTER_CLEARBOSS,
      SE_CLEARCHAPTER,
      SE_UNLOCKING,
      ITEM_UNLOCK,
      SE_GETCASH,
      SE_ATTACK,
      SE_FOOT_FARM_R,
      SE_FISHING_1,
      SE_FISHING_2,
      SE_FISHING_3,
      SE_GAMEOVER,
      ENERGY_GET,
      SE_1_HIT_ROCK_TREE,
      SE_TOMATOCORN,
      SE_0_CHICKEN,
      SE_PIG,
      SE_2_ENEMY_DIE,
      SE_3_HITTED_BYBOSS,
      SE_4_BOSS_DIE,
      ETFX_SHOOT_ROCKET,
      ETFX_SHOOT_ROCKET02,
      ETFX_EXPLOSION_ROCKET,
      SKILL_BOMB,
      ETFX_EXPLOSION_NUKE,
  };

  // The size must equal the number of entries. One entry too many does not compile, but one too
  // few does, and leaves an empty name at the end that ALL would copy.
  static constexpr std::array<std::string_view, 42> UNPLAYED = {
      BGM_3_STORY_LAST_BOSS,
      BGM_4_LAST_BOSS_WAR,
      BUTTON_CLICK,
      CASH_REGISTER_FAKE_88639,
      ENERGY_LOSE,
      ETFX_EXPLOSION_SPARKLE2,
      ETFX_SHOOT_FIREBALL,
      ETFX_SHOOT_MAGIC,
      ETFX_SHOOT_ROCKET03,
      ETFX_TARGET_HIT,
      FAILED,
      GACHA,
      GET_ITEM,
      GET_ITEM_2,
      GRASS_STEP,
      GRASS_STEP_2,
      HIT_P00_A,
      HIT_P12,
      ITEM_EQUIP_6904,
      POWERUPDRINK_POPUP,
      RESULT_TOTAL,
      SE_BUTTON_2,
      SE_CLEAR,
      SE_CLICK_1,
      SE_FOOT_FARM,
      SE_FOOT_FARM_L,
      SE_FOOT_L,
      SE_FOOT_R,
      SE_FOOT_WATER,
      SE_MAOUDAMASHII_SE_SOUND12,
      SE_MIXKIT_1,
      SE_MIXKIT_2,
      SE_SELECT_VEGE,
      SE_STEP_WATER_1,
      SE_STEP_WATER_2,
      SE_SWITCH,
      SE_W_STEP_1,
      SE_W_STEP_2,
      SE_WATER,
      SOFT_GRASS_FOOT_STEP,
      SUNSHINE,
      SWING,
  };

  // The function is called on the spot and its result is the constant, so joining the lists costs
  // nothing at run time. PLAYED fills indexes 0 to 34 and UNPLAYED 35 to 76, which makes 35 + 42 =
  // 77 names.
  static constexpr std::array<std::string_view, 77> ALL = [] {
    // Starts as 77 empty names. If the lists grow past that, the write beyond the end stops the
    // compilation; if they shrink, the unused places at the end stay empty.
    std::array<std::string_view, 77> all{};
    std::size_t next = 0;
    for (std::string_view name : PLAYED) all[next++] = name;
    // Goes on from the index where PLAYED ended. Nothing here looks for duplicates, so a clip
    // entered in both lists would appear twice.
    for (std::string_view name : UNPLAYED) all[next++] = name;
    return all;
  }();
};

}  // namespace game
