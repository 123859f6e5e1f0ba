/*
 * Start records the sprite's alpha, and Update adds up frame time and scales that alpha by the
 * share of the fade left.
 */
#include "engine/fade_out.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"

namespace engine {

void FadeOut::Start() {
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) from_ = sprite->color.a;
}

void FadeOut::Update() {
  auto* sprite = gameObject().GetComponent<SpriteRenderer>();
  if (!sprite) return;
  elapsed_ += engine().time().deltaTime();
  const float fading = elapsed_ - (delay > 0.0f ? delay : 0.0f);
  if (fading < 0.0f) return;
  // With delay 1, seconds 2 and elapsed_ 2, fading is 1 and half of from_ remains.
  const float left = seconds > 0.0f ? std::clamp(1.0f - fading / seconds, 0.0f, 1.0f) : 0.0f;
  sprite->color.a = from_ * left;
}

}  // namespace engine
