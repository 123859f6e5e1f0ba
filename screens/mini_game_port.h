#pragma once

namespace engine {
class GameObject;
}

// How the interface reaches the mini-games beside the play. The default sets nothing up.
class MiniGamePort {
 public:
  static constexpr const char* kPortName = "MiniGamePort";
  virtual ~MiniGamePort() = default;

  // LuckyWheelController::Setup on the scene's "luckywheel" object.
  virtual void setupLuckyWheel(engine::GameObject& /*wheel*/) {}
};
