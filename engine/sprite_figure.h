#pragma once

#include <string>
#include <vector>

#include "engine/color.h"

namespace engine {

// How the window draws a sprite that has no art and whose name does not tell its look (fish,
// digits, cannons are told by their folder): a figure that the game registers with the sprite's
// path (Resources::RegisterFigure), filled in from the game's own data. Headless it is plain data.
struct SpriteFigure {
  enum class Kind {
    // A disc of equal sectors, one per label, each in a colour of its own: the first starts at
    // the sprite's local +y axis and the others follow clockwise, as seen with the object
    // unturned. So with the object turned counter-clockwise by z degrees (z in [0, 360)), the
    // sector at its top is floor(z / (360 / n)). Each label is written across its sector near the
    // rim, upright while the sector is at the top; "\n" breaks it into lines, the first nearest
    // the rim.
    SectorWheel,
    // A pointer: a triangle whose tip is the middle of the sprite's bottom edge (local -y), in
    // `color` (a red one while it is white).
    Pointer,
    // A small card in `color` with its first label written in its middle (a sprite of an
    // interface image or a sprite renderer alike).
    Tile,
  };

  Kind kind = Kind::Tile;
  std::vector<std::string> labels;
  Color color = Color::White();
};

}  // namespace engine
