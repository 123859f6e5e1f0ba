#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/color.h"
#include "engine/vector.h"

namespace engine {
class Animator;
class GameObject;
class Random;
}  // namespace engine

// The body of everything that swims in the sea: the fish, the frozen mermaid and the chrono fish
// (and the main menu's fish). Each of them holds one, under the game's member names; the steering
// (FishSteering) and the movement below take it, so the way a body swims is written once.
//
// Positions and speeds are screen pixels (origin at the bottom-left corner, y upwards) and move by
// fixed steps per frame; headings are degrees about the axis (0, 0, -1), pointing from the screen
// toward the viewer.
struct FishBody {
  // The value of _destRotation while no turn is pending, and the steering's "decide yourself".
  static constexpr float kNoTurn = -1000.0f;

  std::int32_t score = 0;
  float speed = 0.0f;
  bool moving = false;             // movement happens only while it is true
  bool hasShown = false;           // not used
  bool captured = false;           // not used
  float rotation = 0.0f;           // heading in degrees, in (-360, 360)
  float _destRotation = kNoTurn;   // heading being turned to
  std::int32_t changeDirCounter = 0;  // frames left until the next steering decision
  float speedX = 0.0f;             // screen pixels per frame
  float speedY = 0.0f;
  float x = -500.0f;               // position in screen pixels
  float y = -500.0f;
  std::int32_t width = 0;          // not used
  std::int32_t height = 0;         // not used
  bool alive = true;               // false once killed
  std::int32_t type = 0;           // the fish type 0..21 (the tables' row)
  std::int32_t direction = 1;      // +1 or -1 along the axis
  std::int32_t normalVertor = 0;   // axis: 0 horizontal, 1 vertical, 2 and 3 the diagonals
  std::int32_t hp = 0;             // hit points left
  std::int32_t m_forceAlive = 0;   // the outcome control's counters
  std::int32_t m_forceDied = 0;
  engine::Color hurtColor;         // tint of the hurt flash
  engine::Vector3 endPoint;        // world point a dead body flies to
  float gotoendpointspeed = 0.0f;  // that flight's step per frame, in world units
  bool isDieAnimDone = false;
  float beginFishDieTime = 0.0f;   // fixed-step clock time of entering the die state

  // The set-up every swimmer shares, in the order of its random draws:
  // Place is the spawner's placement: the world point kept in screen pixels, the sense and axis of
  // travel and the hurt colour.
  void Place(float worldX, float worldY, std::int32_t direction, std::int32_t normalVertor, engine::Color hurtColor);
  // A speed drawn in the range of the type row `row` (the animator's playback speed x 0.5), and
  // the first drift of (0.5, -0.5) pixels per frame until the first turn.
  void DrawSpeed(engine::Random& random, engine::Animator* animator, std::size_t row);
  // The start's resets: `moving` as given, hasShown and captured false, width and height 0, no
  // turn pending, alive.
  void Begin(bool moving);
  // Hit points of row `hpRow` and the score of row `scoreRow` drawn (FishVitals::Draw), and the
  // outcome control's counters at 0.
  void DrawVitals(engine::Random& random, std::size_t hpRow, std::size_t scoreRow);

  // The axes a swimmer knows: the straight ones (0 and 1) or all four.
  enum class Axes { Straight, All };

  // One frame's step along the axis: x and y move by the speeds, `direction` giving the sense
  // (the diagonals scaled by the screen's cross length, Util::ScreenCrossLength). An axis outside
  // `axes` moves nothing and gives false. A `direction` of +1 or -1 on a known axis also gives the
  // heading to show in *heading (degrees about (0, 0, -1)); any other leaves it unset.
  bool Advance(Axes axes, float* heading, bool* oriented);

  // The movement of a frame, the same for every swimmer: while `moving`, Advance, then the object
  // turned to the heading and placed at the world point of (x, y). False, having moved nothing,
  // for an axis outside `axes`.
  bool Move(engine::GameObject& self, Axes axes);

  // The steering of a frame after the move (FishSteering::Step with the limits of the type row
  // `limits`, the speeds scaled by scaleX and scaleY); a new speed drawn is also the animator's
  // playback speed x 0.5.
  void Steer(engine::Random& random, engine::Animator* animator, float screenHeight, std::size_t limits,
             float scaleX = 1.0f, float scaleY = 1.0f);
};
