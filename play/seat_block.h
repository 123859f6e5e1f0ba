#pragma once

#include <cstdint>

#include "engine/wired_name.h"

// The four seat blocks of the play scene, "DownLeft", "DownRight", "TopLeft" and "TopRight" for
// seats 0 to 3, and what the play and the interface find inside each of them by name.
class SeatBlock {
 public:
  // The block of a seat; a number past 3 is the last seat, as the seats' tables read it.
  static const engine::WiredName& Of(std::int32_t seat);

  static const engine::WiredName kScoreLabel;    // "gunBar/txtScore"
  static const engine::WiredName kCannonAnchor;  // "gunBar/CannonAnchor"
  static const engine::WiredName kCannonUp;      // "gunBar/btnCannonUp"
  static const engine::WiredName kCannonDown;    // "gunBar/btnCannonDown"
  static const engine::WiredName kPower;         // "Power"
  static const engine::WiredName kUserName;      // "avatar/txtUserName"
};
