#pragma once

namespace engine {
class GameObject;
}

// How the interface reaches the mini-games beside the play. The defaults do nothing.
class MiniGamePort {
 public:
  static constexpr const char* kPortName = "MiniGamePort";
  virtual ~MiniGamePort() = default;

  // LuckyWheelController::Setup on the scene's "luckywheel" object.
  virtual void setupLuckyWheel(engine::GameObject& /*wheel*/) {}
  // The dice game's popup "PopupMiniGameTaiXiu" was slid in by its frame's own controller: the
  // dice game counts itself open from now on.
  virtual void diceGameOpened() {}
};
