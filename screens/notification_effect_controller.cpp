/*
 * Moves an object out by DeltaRange and back, either sideways or as a rising, fading text. Start
 * records the resting position and colour, and Update advances by one step a frame according to
 * m_currStep: 0 goes out, 1 returns, 2 rests.
 */
#include "screens/notification_effect_controller.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

// An interface element is placed by its rectangle, any other object by its local position.
engine::Vector3 NotificationEffectController::Local() const {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
    // The rectangle's position has only x and y, so z comes from the object.
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, gameObject().localPosition().z};
  }
  return gameObject().localPosition();
}

void NotificationEffectController::SetLocal(engine::Vector3 p) {
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = {p.x, p.y};
    return;
  }
  gameObject().SetLocalPosition(p);
}

void NotificationEffectController::Start() {
  // Step 2 matches no branch in Update, so the object rests until m_currStep is set to 0.
  if (!IsLoop) m_currStep = 2;
  DefaultPos = Local();
  if (auto* text = gameObject().GetComponent<engine::Text>()) DefaultColor = text->color;
  TargetPos = DefaultPos + DeltaRange;
  // A rise of 0 has nothing to fade over: the text keeps its alpha.
  if (m_effect == NotificationEffect::FadeUp) DeltaAlpha = DeltaRange.y != 0.0f ? 1.0f / DeltaRange.y : 0.0f;
}

void NotificationEffectController::Update() {
  engine::Vector3 p = Local();
  auto* text = gameObject().GetComponent<engine::Text>();
  if (m_effect == NotificationEffect::LeftRight) {
    if (m_currStep == 0) {
      // The turn comes after the target is reached or passed: from 0 to 10 at speed 4, x goes 4,
      // 8, 12, then back.
      if (TargetPos.x > p.x) {
        SetLocal(p + engine::Vector3{MoveSpeed, 0.0f, 0.0f});
      } else {
        m_currStep = 1;
      }
    } else if (m_currStep == 1) {
      if (DefaultPos.x < p.x) {
        SetLocal(p - engine::Vector3{MoveSpeed, 0.0f, 0.0f});
      } else {
        m_currStep = IsLoop ? 0 : 2;
      }
    }
    return;
  }
  if (m_currStep == 0) {
    if (TargetPos.y > p.y) {
      // A rise of 50 makes DeltaAlpha 0.02; at MoveSpeed 1 the alpha loses 1 over 50 frames.
      if (text) text->color.a -= DeltaAlpha;
      SetLocal(p + engine::Vector3{0.0f, MoveSpeed, 0.0f});
    } else {
      m_currStep = 1;
    }
  } else if (m_currStep == 1) {
    if (text) {
      text->text.clear();
      text->color = DefaultColor;
    }
    // Back at the start, so the next rise begins from the same place.
    SetLocal(DefaultPos);
    m_currStep = 2;
  }
}
