#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/color.h"
#include "engine/vector.h"

namespace engine {

// One part of a drawing (SpriteFigure::Kind::Drawing), on the sprite's unit square: x from -0.5
// (left) to 0.5, y from -0.5 (bottom) to 0.5 (top), turning, scaling and mirroring with the object.
struct FigurePart {
  enum class Shape {
    // An ellipse round `points[0]` with the radii `points[1]`.
    Ellipse,
    // The rim of that ellipse, `width` of its radii wide (0.2: the inner edge at 0.8 of them).
    Ring,
    // The triangle of `points[0]` to `points[2]`.
    Triangle,
    // The four-sided shape of `points[0]` to `points[3]` in order round it.
    Quad,
  };
  Shape shape = Shape::Ellipse;
  Vector2 points[4] = {};
  float width = 0.2f;
  Color color = Color::White();
};

// How the window draws a sprite that has no art: a figure that the game registers with the
// sprite's path or folder (Resources::RegisterFigure, RegisterFigureFolder), filled in from the
// game's own data. A sprite without a figure is a plain rectangle in a colour of its name's own.
// Headless it is plain data.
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
    // the sprite's colour (a red one while it is white).
    Pointer,
    // A small card in `color` with its first label written in its middle (a sprite of an
    // interface image or a sprite renderer alike).
    Tile,
    // The shapes below are filled with `color` where the sprite's own colour is white, else with
    // the sprite's colour; `label` is written on them, `debugLabel` in its place while the window
    // writes its debug labels (when it is not empty).
    // A silhouette with its head towards +x: a body, a forked tail, a fin and an eye.
    Fish,
    // A pointed shell towards +y.
    Bullet,
    // A ring with a cross, the sea showing through.
    Net,
    // A barrel towards +y over a base.
    Cannon,
    // A disc with a darker rim.
    Coin,
    // A plate whose label fills it.
    Digit,
    // A rounded plate with a light rim, of the sprite's own size whatever the scale (a label that
    // grows and shrinks), upright, drawn while its parent's text mesh shows a text.
    Plaque,
    // A filled rectangle.
    Plain,
    // The sea: a vertical gradient from `top` at the surface to `bottom` at the floor with bubbles
    // rising over it; an interface image of it is a rounded panel of that gradient.
    Sea,
    // Interface images over the sea (a sprite renderer draws them as the sea of `top` and
    // `bottom`): light bands that drift with `frame` (0 to 15) ...
    Caustics,
    // ... a glow in `color` along the four edges ...
    Glow,
    // ... and a spinner, eight dots round a circle, the brightest going round once a second (a
    // sprite renderer draws it as a plain rectangle of its name's colour).
    Spinner,
    // A drawing of `parts`, painted in order, each in its colour times the sprite's (a tint or a
    // fading alpha applies to the whole); `label` is written in its middle and `debugLabel` in its
    // place while the window writes its debug labels (when it is not empty).
    Drawing,
  };

  // A figure of a kind with its labels and colour, the rest as they start.
  static SpriteFigure Of(Kind kind, std::vector<std::string> labels = {}, Color color = Color::White()) {
    SpriteFigure figure;
    figure.kind = kind;
    figure.labels = std::move(labels);
    figure.color = color;
    return figure;
  }

  Kind kind = Kind::Tile;
  std::vector<std::string> labels;
  Color color = Color::White();
  std::string label;
  std::string debugLabel;
  Color top = Color::Black();
  Color bottom = Color::Black();
  int frame = 0;
  std::vector<FigurePart> parts;
  // A drawing that keeps its top up: turned so far that its top would point down on the screen, it
  // is drawn mirrored top to bottom instead (a figure with a head that swims either way).
  bool keepsUpright = false;
};

}  // namespace engine
