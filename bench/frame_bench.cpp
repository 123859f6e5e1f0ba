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
#include "play/fish_controller.h"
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
BENCHMARK(BM_FullSeaFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FullSeaBulletsAtLimitFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
