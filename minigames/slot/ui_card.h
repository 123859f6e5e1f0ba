#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Zor {

enum class CardType { Clover = 0, Heart = 1, Spade = 2, Diamond = 3 };

// One shown card: suit and number (1 ace .. 13 king), its face or its back, and a flip about its
// vertical axis that turns it over at the half of FlippingPeriod.
class UICard : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tr;
  engine::Ref<engine::Image> Front;
  engine::Ref<engine::Image> IconCenter;
  engine::Ref<engine::Image> IconTopLeft;
  engine::Ref<engine::Text> NumberTopLeft;
  engine::Ref<engine::Image> IconBottomRight;
  engine::Ref<engine::Text> NumberBottomRight;
  engine::Ref<engine::Image> Back;
  std::array<std::string, 4> Sprites;
  CardType Symbol = CardType::Clover;
  int Number = 1;
  bool FrontSide = true;
  bool InFlipping = false;
  float FlippingAge = 0.0f;
  float FlippingPeriod = 0.6f;

  void SetSide(bool bFront);
  void Flip();
  int GetIndexof52() const { return Number + static_cast<int>(Symbol) * 13 - 1; }
  // A value outside 0..51 is taken modulo 52.
  void SetSymbolNumber(int indexof52);
  void SetSymbolNumber(int type, int number);
  static bool isRedColor(int type) { return type == 1 || type == 3; }
  // "A", "J", "Q", "K" or the number.
  static std::string NumberText(int number);

  void Awake() override;
  void Update() override;
};

}  // namespace Zor
