/*
 * Moves a swimmer in screen pixels and copies the result to its scene object in world units. Place
 * and DrawSpeed supply the position, axis and steps that Advance adds up, and Move turns them into
 * a rotation and a world position while moving is set. Steer adjusts the motion through
 * FishSteering and keeps the animation in step with the speed.
 */
#include "play/fish_body.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "play/fish_steering.h"
#include "play/fish_vitals.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// The engine turns counter-clockwise about +z; the game states its headings about (0, 0, -1).
float AboutViewAxis(float degrees) { return -degrees; }

}  // namespace

void FishBody::Place(float worldX, float worldY, std::int32_t sense, std::int32_t axis, engine::Color hurt) {
  const engine::Vector3 screen = Util::WorldToScreenPoint(worldX, worldY);
  x = screen.x;
  y = screen.y;
  direction = sense;
  normalVertor = axis;
  hurtColor = hurt;
}

void FishBody::DrawSpeed(engine::Random& random, engine::Animator* animator, std::size_t row) {
  // The table holds a minimum and a maximum per row, so row 3 draws between entries 6 and 7.
  speed = random.Range(Constant::minmaxSpeedFishType[2 * row], Constant::minmaxSpeedFishType[2 * row + 1]);
  if (animator) animator->speed = speed * 0.5f;
  speedX = 0.5f;
  speedY = -0.5f;
}

void FishBody::Begin(bool isMoving) {
  moving = isMoving;
  hasShown = false;
  captured = false;
  width = 0;
  height = 0;
  _destRotation = kNoTurn;
  alive = true;
}

void FishBody::DrawVitals(engine::Random& random, std::size_t hpRow, std::size_t scoreRow) {
  const FishVitals vitals = FishVitals::Draw(random, hpRow, scoreRow);
  hp = vitals.hp;
  score = vitals.score;
  m_forceAlive = 0;
  m_forceDied = 0;
}

// False means that axes does not allow this axis and the position is unchanged; oriented false
// tells the caller to keep the old rotation.
bool FishBody::Advance(Axes axes, float* heading, bool* oriented) {
  const float d = static_cast<float>(direction);
  const bool forward = direction == 1;
  const float L = Util::ScreenCrossLength;
  float shown = 0.0f;
  switch (normalVertor) {
    case 0:
      // Only x follows the sense. With rotation 10 the heading is 170 for direction 1 and 370 for
      // -1.
      x += d * speedX;
      y += speedY;
      shown = forward ? 180.0f - d * rotation : 360.0f - d * rotation;
      break;
    case 1:
      x += speedX;
      y += d * speedY;
      shown = forward ? 90.0f - d * rotation : 270.0f - d * rotation;
      break;
    case 2:
      if (axes != Axes::All) return false;
      // With direction 1, speedX 0.5, L 1000 and a sine of 0.6, x grows by 30 pixels.
      x += speedX * (d * L * Util::SinAlpha / 10.0f);
      y += speedY * (d * L * Util::CosAlpha / 10.0f);
      shown = forward ? Util::Alpha + 90.0f : Util::Alpha + 270.0f;
      break;
    case 3:
      if (axes != Axes::All) return false;
      // Axis 2 mirrored in x: with Alpha 30 and direction 1 the heading is 60 instead of 120.
      x -= speedX * (d * L * Util::SinAlpha / 10.0f);
      y += speedY * (d * L * Util::CosAlpha / 10.0f);
      shown = forward ? 90.0f - Util::Alpha : 270.0f - Util::Alpha;
      break;
    default:
      // An axis the fish does not know still places it where it stands; the bosses know only two.
      *oriented = false;
      return axes == Axes::All;
  }
  *oriented = direction == 1 || direction == -1;
  if (*oriented) *heading = shown;
  return true;
}

bool FishBody::Move(engine::GameObject& self, Axes axes) {
  // A resting fish counts as success; false is kept for a refused axis.
  if (!moving) return true;
  float heading = 0.0f;
  bool oriented = false;
  if (!Advance(axes, &heading, &oriented)) return false;
  if (oriented) self.SetEulerZ(AboutViewAxis(heading));
  self.SetPosition(Util::ScreenToWorldPoint(x, y));
  return true;
}

void FishBody::Steer(engine::Random& random, engine::Animator* animator, float screenHeight, std::size_t limits,
                     float scaleX, float scaleY) {
  const float lo = Constant::minmaxSpeedFishType[2 * limits];
  const float hi = Constant::minmaxSpeedFishType[2 * limits + 1];
  // Step stands first in the condition so that a fish without an animator is still steered.
  if (FishSteering(*this, random, scaleX, scaleY).Step(y, screenHeight, lo, hi) && animator) {
    animator->speed = speed * 0.5f;
  }
}
