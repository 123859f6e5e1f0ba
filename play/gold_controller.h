#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
}

// A seat gold object ("goldDownLeft", "goldDownRight", "goldTopLeft", "goldTopRight"): the seat's
// anchor for the special events (its child "SpecialFishPointAnchor"), with a per-seat win queue
// shown on a three-digit counter (children "num_0", "num_1", "num_2") that its looping animation
// steps at the end of every loop (event "onFinishState"). Nothing in the game fills the queue, so
// after the play starts the four objects stay inactive.
class GoldController : public engine::Component {
 public:
  // The seat gold objects of seats 0 to 3; empty once their scene is gone.
  static engine::Ref<engine::GameObject> m_goldDownLeft;
  static engine::Ref<engine::GameObject> m_goldDownRight;
  static engine::Ref<engine::GameObject> m_goldTopLeft;
  static engine::Ref<engine::GameObject> m_goldTopRight;

  // The win queue: entry k of each list describes the k-th queued win.
  std::vector<std::int32_t> m_targetScore;
  std::vector<std::int32_t> m_shooter;
  std::vector<std::int32_t> m_gunType;
  std::vector<std::int32_t> m_time_Score;
  std::int32_t m_loop = 0;

  // The world position of the seat's "SpecialFishPointAnchor"; (0, 0, 0) for a seat outside 0..3 or
  // a missing object.
  static engine::Vector3 GetSpecialFishAnchor(std::int32_t shooter);
  // Queues a win on the seat's gold object and activates it; another seat value does nothing.
  static void runActionEffect(std::int32_t shooter, std::int32_t score, std::int32_t gunType, std::int32_t _time);
  static void SetGoldEffectInfo(GoldController& _control, std::int32_t _targetScore, std::int32_t _shooter,
                                std::int32_t _gunType, std::int32_t _time);
  // The seat's gold object (empty for a seat outside 0..3).
  static engine::Ref<engine::GameObject> GoldObject(std::int32_t shooter);

  // One step of the counter cycle.
  void onFinishState();
  // "num_0" value / 100, "num_1" the tens, "num_2" the units, each the sprite "num/num_" + digit
  // (a value of 1000 or more shows 999; a negative one 0).
  void setNumber(std::int32_t value);
  // Switches the renderer of the object and those of its first three children.
  void setAllEnabledProp(bool _isEnabled);
  void RemoveFirstGoldEffect();

  // Stores the object of the matching name in its static and deactivates it.
  void Start() override;
  // Activating the object restarts the cycle.
  void OnEnable() override;
  // Credits the queued wins that the counter has not paid.
  void OnDestroy() override;
  // The animation event "onFinishState".
  void OnAnimationEvent(std::string_view name) override;
};
