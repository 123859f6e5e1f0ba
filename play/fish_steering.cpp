/*
 * Makes a body wander by small random turns and speed changes. Step runs once a frame and either
 * carries on a pending turn or counts down to the next decision, where it drifts the speed and
 * lets ChangeDirection choose. SetDirection is the one place that turns a heading into speedX and
 * speedY. The lasting state is in the body, so a steering object need not outlive a call.
 */
#include "play/fish_steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/random.h"
#include "play/direction.h"
#include "state/util.h"

void FishSteering::SetDirection(float deg) {
  FishBody& c = body_;
  if (c.rotation == deg) return;
  // With deg 360.05 and a destination of 362, the heading becomes 0.05 and the destination 2.
  const float wrapped = std::fmod(deg, 360.0f);
  // A turn under way moves with the wrap; else a destination beyond +-360 would never be reached
  // and the fish would circle round instead of turning a few degrees.
  if (c._destRotation != kNoTurn) c._destRotation += wrapped - deg;
  c.rotation = wrapped;
  const Direction direction = Direction::Of(deg);
  c.speedX = c.speed * direction.acos * scaleX_;
  c.speedY = c.speed * direction.asin * scaleY_;
}

void FishSteering::ChangeDirection(float deg) {
  if (deg != kNoTurn) {
    SetDirection(deg);
    return;
  }
  // 40 of the 300 values pass, so about 13% of decisions start a turn.
  if (random_.Range(0, 300) % 15 > 12) {
    const int a = random_.Range(0, 300);
    const int b = random_.Range(0, 300);
    const float sign = (a % 10 < 6) ? -1.0f : 1.0f;
    body_._destRotation = body_.rotation + sign * static_cast<float>(b % 10);
  }
  NewCountdown();
}

void FishSteering::NewCountdown() { body_.changeDirCounter = (random_.Range(1000, 2000) % 6 + 5) / 2; }

bool FishSteering::Step(float y, float screenHeight, float speedLo, float speedHi) {
  FishBody& c = body_;
  if (c._destRotation != kNoTurn) {
    const float target = c._destRotation;
    const bool up = target > c.rotation;
    const float next = c.rotation + (up ? 0.1f : -0.1f);
    if (target != c.rotation && (up ? next < target : next > target)) {
      SetDirection(next);
    } else {
      SetDirection(target);
      c._destRotation = kNoTurn;
    }
    return false;
  }
  const std::int32_t before = c.changeDirCounter;
  if (c.changeDirCounter > std::numeric_limits<std::int32_t>::min()) --c.changeDirCounter;
  // A countdown of 3 waits two frames (3, then 2) and decides on the third.
  if (before >= 2 && y >= 10.0f && y <= screenHeight - 10.0f) return false;
  c.speed += random_.Range(-0.1f, 0.1f);
  // std::clamp needs its lower bound first, hence the min and max.
  c.speed = std::clamp(c.speed, std::min(speedLo, speedHi), std::max(speedLo, speedHi));
  ChangeDirection(kNoTurn);
  return true;
}
