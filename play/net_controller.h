#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}

// The net that a bullet opens where it hits, on a scene object made from the catalogue template
// `netEffect` ("Prefabs/net"). It plays the net animation of its index and destroys itself when
// that animation ends (the clip's end event "DestroyMe").
class NetController : public engine::Component {
 public:
  // Animation state per net index: 0..13 the gun types' nets, 14 the full-power net.
  static constexpr std::array<std::string_view, 15> arrayAnim{
      "net01_explode",  "net02_explode",  "net03_explode",  "net04_explode",  "net05_explode",
      "net06_explode",  "net07_explode",  "net08_explode",  "net09_explode",  "net010_explode",
      "net011_explode", "net012_explode", "net013_explode", "net014_explode", "x2_explode"};

  // The net's own animation controller, found when it is created (empty without one).
  engine::Ref<engine::Animator> animator;

  void Awake() override;
  // Plays arrayAnim[index]; an index outside 0..14 plays nothing.
  void ShowNet(std::int32_t index);
  // Destroys the net's scene object.
  void DestroyMe();
  // The animation event "DestroyMe" ends the net.
  void OnAnimationEvent(std::string_view name) override;

  // The state last asked for by ShowNet ("" before).
  std::string_view shownState() const { return shown_; }

 private:
  std::string_view shown_;
};
