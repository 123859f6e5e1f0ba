// One frame step of a full sea, headless: about 30 fish, the user's cannon firing at its bullet
// limit, nets and score effects running. Run it on a Release build; the time per iteration is the
// time of one frame.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "content/content.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/ports.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/boss_port.h"
#include "play/fish_controller.h"
#include "play/other_controller.h"
#include "play/prefab_manager.h"
#include "play/game_update.h"
#include "play/herd_fish_controller.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

std::size_t LiveFish() {
  std::size_t alive = 0;
  for (const auto& fish : GameUpdate::Instance().m_fishArray) alive += fish ? 1 : 0;
  return alive;
}

std::size_t LiveBullets() {
  std::size_t alive = 0;
  for (const auto& bullet : GameUpdate::Instance().m_bulletArray[PlayerController::m_posShooter]) {
    alive += bullet ? 1 : 0;
  }
  return alive;
}

// Herds enter at the play's own pace; between batches the sea is topped up to the herd limit.
// Without hits, no bullet ends on a fish, so the user's bullets stay at their limit.
void FillSea(bool hits) {
  GameUpdate& play = GameUpdate::Instance();
  for (int tries = 0; tries < 20 && LiveFish() < 30 && play.m_herdFishController; ++tries) {
    play.m_herdFishController->MakeHerd(-1, true);
  }
  if (hits) return;
  for (const auto& fish : play.m_fishArray) {
    if (!fish) continue;
    if (auto* collider = fish->gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  }
}

void RunFullSea(benchmark::State& state, bool hits) {
  engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
  engine::Engine engine;
  engine.camera().SetScreenSize(960, 560);
  Constant::ResetForTests();
  Constant::isDebugMode = true;
  const Util::MainCameraBinding camera_binding(engine.camera());
  content::RegisterContent(engine);
  engine.LoadScene("game");
  engine.input().PointerDown(engine::Input::kMouse, {480.0f, 300.0f});
  engine.Step();
  Constant::SetScoreUser(1000000000);
  engine.StepFrames(600);

  std::int64_t frames = 0;
  double fish = 0.0;
  double bullets = 0.0;
  for (auto _ : state) {
    if (frames % 60 == 0) {
      state.PauseTiming();
      FillSea(hits);
      state.ResumeTiming();
    }
    engine.Step();
    ++frames;
    fish += static_cast<double>(LiveFish());
    bullets += static_cast<double>(LiveBullets());
  }
  state.counters["fish"] = fish / static_cast<double>(frames);
  state.counters["bullets"] = bullets / static_cast<double>(frames);
  engine::Log::SetSink(nullptr);
}
// The play as it runs with fire held: kills, nets, pop-ups and rolling scores come and go.
void BM_FullSeaFrame(benchmark::State& state) { RunFullSea(state, true); }
// The same sea with every user bullet on screen, bouncing: the bullet limit is reached.
void BM_FullSeaBulletsAtLimitFrame(benchmark::State& state) { RunFullSea(state, false); }
// The sea kept at `fish` fish (topped up once a second, off the clock) while the user fires and kills.
void BM_SeaFrameByFish(benchmark::State& state) {
  engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
  const auto target = static_cast<std::size_t>(state.range(0));
  engine::Engine engine;
  engine.random().Seed(7);
  engine.camera().SetScreenSize(960, 560);
  Constant::ResetForTests();
  Constant::isDebugMode = true;
  const Util::MainCameraBinding camera_binding(engine.camera());
  content::RegisterContent(engine);
  engine.LoadScene("game");
  engine.input().PointerDown(engine::Input::kMouse, {480.0f, 300.0f});
  engine.Step();
  Constant::SetScoreUser(1000000000);
  Constant::isOtherPlayerIdleMode = true;  // the user's fire alone
  auto top_up = [&] {
    HerdFishController herd(engine);
    const engine::Vector3 S = Util::WorldSize;
    for (std::size_t n = LiveFish(); n < target; ++n) {
      const int type = engine.random().Range(0, 12);
      engine::GameObject* object = herd.InitFish(type);
      if (!object) break;
      auto* fish = object->GetComponent<FishController>();
      fish->Init(engine.random().Range(-S.x, S.x), engine.random().Range(-S.y, S.y), engine.random().Range(0, 2) * 2 - 1,
                 0, false, HerdFishController::HurtColor(type));
      fish->body.type = type;
    }
  };
  top_up();
  engine.StepFrames(120);
  std::int64_t frames = 0;
  double fish = 0.0;
  for (auto _ : state) {
    if (frames % 60 == 0) {
      state.PauseTiming();
      top_up();
      state.ResumeTiming();
    }
    engine.Step();
    ++frames;
    fish += static_cast<double>(LiveFish());
  }
  state.counters["fish"] = fish / static_cast<double>(frames);
  Constant::isOtherPlayerIdleMode = false;
  engine::Log::SetSink(nullptr);
}

// The full table: three computer players seated and firing at a frozen mermaid that stands in the
// middle (its event running), the user firing at its bullet limit, herds coming on the boss's clock.
void BM_FullTableFrame(benchmark::State& state) {
  engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
  engine::Engine engine;
  engine.random().Seed(11);
  engine.camera().SetScreenSize(960, 560);
  Constant::ResetForTests();
  Constant::isDebugMode = true;
  const Util::MainCameraBinding camera_binding(engine.camera());
  content::RegisterContent(engine);
  engine.LoadScene("game");
  engine.input().PointerDown(engine::Input::kMouse, {100.0f, 500.0f});
  engine.Step();
  Constant::SetScoreUser(1000000000);
  GameUpdate& play = GameUpdate::Instance();
  auto keep_table = [&] {
    for (int i = 1; i <= 3; ++i) {
      engine::GameObject* object = engine.Find("cannonAI_" + std::to_string(i));
      if (!object) object = engine.activeScene().FindIncludingInactive("cannonAI_" + std::to_string(i));
      auto* ai = object ? object->GetComponent<OtherController>() : nullptr;
      if (!ai) continue;
      if (ai->m_JoinRoomBehavior.state != OtherController::InRoom) ai->EnterRoom(true);
      ai->m_JoinRoomBehavior.lastEnterRoom = engine.time().time();
      if (Constant::GetScoreByShooter(ai->m_shooter) < 1000000) {
        Constant::ChangeScoreByShooter(ai->m_shooter, 100000000, Constant::Unknow);
      }
    }
    if (!play.frozenMermaid && play.m_specialEvent == GameUpdate::SpecialEvent::none) {
      engine::GameObject* boss = engine.Instantiate(PrefabManager::Instance().frozenmermaid);
      play.frozenMermaid = boss->ref();
      engine::Ports::Get<BossPort>().start(*boss, 20);
      engine::Ports::Get<BossPort>().place(*boss, 0.0f, 0.0f, 1, engine::Color::White(), 20);
    }
    if (auto* mermaid = play.frozenMermaidCtrl.get()) {
      mermaid->body.moving = false;
      mermaid->body.hp = 1000000;
    }
  };
  keep_table();
  engine.StepFrames(300);
  std::int64_t frames = 0;
  double fish = 0.0;
  double bullets = 0.0;
  for (auto _ : state) {
    if (frames % 60 == 0) {
      state.PauseTiming();
      keep_table();
      state.ResumeTiming();
    }
    engine.Step();
    ++frames;
    fish += static_cast<double>(LiveFish());
    for (const auto& seat : play.m_bulletArray) {
      for (const auto& bullet : seat) bullets += bullet ? 1.0 : 0.0;
    }
  }
  state.counters["fish"] = fish / static_cast<double>(frames);
  state.counters["bullets"] = bullets / static_cast<double>(frames);
  engine::Log::SetSink(nullptr);
}

BENCHMARK(BM_FullSeaFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FullSeaBulletsAtLimitFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FullTableFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SeaFrameByFish)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
