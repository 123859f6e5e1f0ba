#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/ports.h"
#include "play/boss_port.h"
#include "play/play_screens_port.h"

// Stand-ins for what stands above the play or is not built yet (the interface in a sea without
// it, the bosses), for the play's own tests.
// Each keeps what the play asked of it; InstallStandIn puts a fresh one on the ports.
namespace standin {

struct Screens : PlayScreensPort {
  std::vector<bool> submissions;     // the force flag of each score submission asked for
  std::vector<std::int32_t> spins;   // each spin count reported
  bool guiOnScreen = false;
  std::int32_t touchMiniGame = 0;
  void submitCurrentScore(bool force, std::int32_t) override { submissions.push_back(force); }
  void onSubmitSpinCount(std::int32_t spin) override { spins.push_back(spin); }
  bool isGuiOnScreen() override { return guiOnScreen; }
  std::int32_t isTouchMiniGame() override { return touchMiniGame; }
};

struct Boss : BossPort {
  bool bossesReady = true;
  bool mermaidDying = false;
  int started = 0;
  std::vector<float> placedX;
  std::vector<std::int32_t> placedTypes;
  bool ready(std::int32_t) override { return bossesReady; }
  void start(engine::GameObject&, std::int32_t) override { ++started; }
  void place(engine::GameObject&, float x, float, std::int32_t, engine::Color, std::int32_t type) override {
    placedX.push_back(x);
    placedTypes.push_back(type);
  }
  bool frozenMermaidDying() override { return mermaidDying; }
};

template <class Port, class StandIn>
StandIn& InstallStandIn() {
  auto port = std::make_shared<StandIn>();
  engine::Ports::Install<Port>(port);
  return *port;
}

}  // namespace standin
