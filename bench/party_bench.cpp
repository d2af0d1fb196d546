#include <benchmark/benchmark.h>

#include "bench/game_scene_bench.h"
#include "game/characters/friend.h"
#include "game/characters/friend_elina.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/resources/the_chicken.h"

namespace {

// One frame of the first island with the whole party at work: the hero in the first camp's
// fight with Edward and Elina beside him, every node and animal being harvested whenever it is
// ready, their products flying. The party and the enemies are healed every frame, so the
// fight never ends.
void BM_PartyFrame(benchmark::State& state) {
  bench::FreshGame(0, 4);
  game::UserData::SetValueKey("IslandLock_{0}", 2, 1);
  game::UserData::SetIsUnlockElina(1);

  hl::Scene scene(5);
  if (!bench::OpenGameScene(state, scene)) return;
  game::GameManager* manager = game::GameManager::Instance();
  game::Player* hero = game::Player::Instance();
  game::Friend* edward = game::Friend::Instance();
  game::FriendElina* elina = game::FriendElina::Instance();
  if (!hero || !edward || !elina) {
    state.SkipWithError("the party is not all there");
    return;
  }
  hero->transform().SetPosition({-2.f, 0.f, -9.2f});
  edward->transform().SetPosition({-3.5f, 0.f, -10.f});
  elina->transform().SetPosition({-0.5f, 0.f, -10.f});
  const bench::IslandNodes nodes(scene);
  const auto animals = scene.FindObjectsOfType<game::TheChicken>();
  const auto enemies = scene.FindObjectsOfType<game::Enemy>();
  double frames = 0, companionsFighting = 0;
  for (auto _ : state) {
    if (manager) manager->IsShowStory = false;
    hero->HP = hero->DefaultHP;
    edward->HP = edward->DefaultHP;
    elina->HP = elina->DefaultHP;
    for (game::Enemy* enemy : enemies) {
      if (enemy->enemyState != game::Enemy::EState::Die) enemy->ResetHP();
    }
    nodes.HitWhenReady();
    for (game::TheChicken* animal : animals) animal->ShowAttackedEffect(false);
    scene.Step();
    frames += 1;
    companionsFighting += (edward->friendState == game::CompanionState::Attack ? 0.5 : 0.0) +
                          (elina->friendState == game::CompanionState::Attack ? 0.5 : 0.0);
  }
  // The share of frames in which a companion was striking, so a run shows the party at work.
  state.counters["fighting"] = frames > 0 ? companionsFighting / frames : 0.0;
  state.counters["animals"] = static_cast<double>(animals.size());
  state.counters["objects"] = static_cast<double>(scene.objects().size());
}

BENCHMARK(BM_PartyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
