#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "play/pending_win.h"

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

// The lucky-money envelope that a dying fish sometimes drops (the catalogue's template
// "Prefabs/luckyMoney", with its text child `value`): it shows a value drawn in three tiers (85,
// 10 and 5 percent), flies to the seat that killed the fish at 0.1 world units a frame and, on
// arrival, credits that seat with the value (kind FishDied; tallied as lucky money, not as a kill),
// shows a score pop-up there and removes itself. It pays a computer player's seat like the user's.
class LuckyMoneyController : public engine::Component, public PendingWin {
 public:
  // The tally kind of its credit.
  static constexpr std::string_view kOtherKind = "lucky_money";

  engine::Vector3 _beginPos;
  engine::Vector3 _endPos;
  engine::Ref<engine::GameObject> value;  // the value text, set by the template
  std::int32_t _shooter = 0;
  float _moveSpeed = 0.1f;
  static constexpr std::array<std::string_view, 3> _numberName{"donvi", "chuc", "tram"};
  static constexpr std::string_view _sortingLayerName = "Default";
  static constexpr int _sortingOrder = 20;
  std::int32_t _luckyValue = 0;
  static constexpr std::int32_t _lowValuePercentage = 85;
  static constexpr std::int32_t _midValuePercentage = 10;
  static constexpr std::int32_t highValuePercentage = 5;
  static constexpr std::array<std::int32_t, 3> _lowValues{500, 1000, 1500};
  static constexpr std::array<std::int32_t, 6> _midValues{2000, 2500, 3000, 3500, 4000, 4500};
  static constexpr std::array<std::int32_t, 11> _highValues{5000, 5500, 6000, 6500, 7000, 7500,
                                                            8000, 8500, 9000, 9500, 10000};

  // Places the envelope at `begin`, bound for `end`, to credit `shooter`, and draws its value.
  void Init(engine::Vector3 begin, engine::Vector3 end, std::int32_t shooter);
  // A value: r from 1 to 100, r <= 85 the low tier, r > 95 the high tier, else the mid tier; then
  // one of the tier's values, uniformly.
  static std::int32_t RandomWithRate(engine::Random& random);
  void InitLuckyValue();
  // Each frame: pays on arrival, else moves on.
  void Run();
  void DestroyMe();

  void Update() override { Run(); }
  // An envelope still in flight when the user leaves, or removed with its scene, pays its seat
  // then; it pays exactly once.
  void CreditPending() override { Pay(); }
  void OnDestroy() override { Pay(); }

 private:
  void Pay();

  bool paid_ = false;
};
