/*
 * Draws one playing card and runs its flip. SetSymbolNumber writes suit and number into the icons
 * and texts, SetSide chooses which face is active, and Flip only starts a timer that Update
 * carries on frame by frame. Images and texts that are not set are skipped, so a card may be built
 * with fewer parts.
 */
#include "minigames/slot/ui_card.h"

#include <cmath>

#include "engine/color.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/time.h"

namespace Zor {

namespace {
const engine::Color kRed{0.85f, 0.1f, 0.1f, 1.0f};
const engine::Color kBlack{0.05f, 0.05f, 0.05f, 1.0f};

void Show(engine::Image* image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void UICard::Awake() {
  tr = gameObject().ref();
  SetSide(true);
}

void UICard::SetSide(bool bFront) {
  FrontSide = bFront;
  Show(Front.get(), bFront);
  Show(Back.get(), !bFront);
}

void UICard::Flip() {
  if (InFlipping) return;
  InFlipping = true;
  FlippingAge = 0.0f;
}

void UICard::SetSymbolNumber(int indexof52) {
  // In C++ the remainder of a negative number is negative, hence the second step: -1 gives -1 + 52
  // = 51, which is suit 3, number 13.
  const int v = ((indexof52 % 52) + 52) % 52;
  SetSymbolNumber(v / 13, v % 13 + 1);
}

std::string UICard::NumberText(int number) {
  switch (number) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(number);
  }
}

void UICard::SetSymbolNumber(int type, int number) {
  type = ((type % 4) + 4) % 4;
  Symbol = static_cast<CardType>(type);
  Number = number < 1 ? 1 : (number > 13 ? 13 : number);
  const engine::Color color = isRedColor(type) ? kRed : kBlack;
  for (engine::Image* icon : {IconCenter.get(), IconTopLeft.get(), IconBottomRight.get()}) {
    if (!icon) continue;
    icon->sprite = Sprites[static_cast<std::size_t>(type)];
    icon->color = color;
  }
  for (engine::Text* text : {NumberTopLeft.get(), NumberBottomRight.get()}) {
    if (!text) continue;
    text->text = NumberText(Number);
    text->color = color;
  }
}

void UICard::Update() {
  if (!InFlipping) return;
  const float dt = engine().time().deltaTime();
  const float half = FlippingPeriod * 0.5f;
  // True in just the one frame that crosses the middle, so the side changes once per flip, even
  // when a single long frame covers the whole period.
  if (FlippingAge <= half && FlippingAge + dt > half) SetSide(!FrontSide);
  FlippingAge += dt;
  // Stays 0 in the frame that ends the flip, which brings the card back to its full width.
  float angle = 0.0f;
  if (FlippingAge > FlippingPeriod) {
    InFlipping = false;
  } else {
    // With a period of 0.6 s, an age of 0.15 s gives t = 0.5 and 45 degrees, a width of about
    // 0.71; at 0.3 s the card is edge-on.
    const float t = FlippingAge * 2.0f / FlippingPeriod;  // 0..2
    const float ping = t <= 1.0f ? t : 2.0f - t;
    angle = 90.0f * ping;
  }
  // The interface draws flat: a turn about the vertical axis is the card's width narrowing.
  gameObject().SetLocalScale({std::cos(angle * 3.14159265f / 180.0f), 1.0f, 1.0f});
}

}  // namespace Zor
