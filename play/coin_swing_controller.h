#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class Animator;
}

// A swinging coin that flies to a seat corner and plays "coinbig" there (its end event "DestroyCoin"
// removes it). Nothing in the game creates one.
class CoinSwingController : public engine::Component {
 public:
  engine::Vector3 endPoint;
  float speed = 0.2f;
  engine::Ref<engine::Animator> animator;

  // endPoint = the corner of seats 0..3 (another value leaves it); position = pos.
  void SetPosition(engine::Vector3 pos, std::int32_t shooter);
  void DestroyCoin();

  // Takes the animator; mutes the coin's audio source when the sound setting is off.
  void Awake() override;
  // Plays the audio source unless the sound setting is off.
  void Start() override;
  void Update() override;
  // A left-button release pulls the coin towards (-5, -5) by the frame's delta time.
  void OnGUI() override;
  void OnAnimationEvent(std::string_view name) override;
};
