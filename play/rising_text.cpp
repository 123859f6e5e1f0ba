/*
 * Moves and enlarges a text object each frame while a counter runs down from 1, and destroys the
 * object when the counter reaches zero.
 */
#include "play/rising_text.h"

#include "engine/engine.h"
#include "engine/text_mesh.h"

void RisingText::setup(const std::string& points, float duration, float rise_speed, engine::Vector3 pos) {
  gameObject().SetPosition(pos);
  if (auto* text = gameObject().GetComponent<engine::TextMesh>()) text->text = points;
  // The test avoids a division by zero; a duration of 0.5 gives a loss of 2 per second.
  if (duration > 0.0f) life_loss = 1.0f / duration;
  crds_delta = engine::Vector3(0.0f, rise_speed, 0.0f);
  maxScale = engine::Vector2(2.0f, 2.0f);
}

void RisingText::Start() {
  time_remain = 1.0f;
  life_loss = 3.0f;
}

void RisingText::Update() {
  const float dt = engine().time().deltaTime();
  gameObject().SetPosition(gameObject().position() + crds_delta * dt);
  // With the rate of 3 from Start, the counter goes from 1 to 0 in about a third of a second.
  time_remain -= dt * life_loss;
  if (auto* text = gameObject().GetComponent<engine::TextMesh>()) text->color = {color.r, color.g, color.b, 1.0f};
  gameObject().SetLocalScale(gameObject().localScale() + engine::Vector3(0.05f, 0.05f, 0.0f));
  // The flat camera has no rotation of its own to copy, so facing it changes nothing.
  if (time_remain <= 0.0f) engine().Destroy(gameObject());
}
