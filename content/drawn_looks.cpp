/*
 * Builds small layered drawings for a fixed set of sprite paths and hands them to the engine's
 * resources. Each builder function chains shapes onto a Drawing, which keeps them in painting
 * order, and then moves them out into a SpriteFigure. The table near the end pairs a sprite path
 * with its builder; registration and lookup both walk that table, so they cannot disagree about
 * which sprites are drawn. Nothing is cached: a builder runs again for each request. Coordinates
 * are centred on the origin and stay within half a unit of it on either axis, so a drawing is
 * independent of the size its sprite is given.
 */
#include "content/drawn_looks.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/color.h"
#include "engine/resources.h"

namespace content {

namespace {

using engine::Color;
using engine::FigurePart;
using engine::SpriteFigure;
using Shape = engine::FigurePart::Shape;

// Maps channels of 0 to 255 onto 0 to 1, opaque unless an alpha is given; an alpha of 60 becomes
// about 0.24. Values outside the range are not clamped.
Color Rgb(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

// The parts of a drawing, added in painting order.
class Drawing {
 public:
  // The two points are not both positions: the first is the centre, the second holds the radii.
  Drawing& Ellipse(float cx, float cy, float rx, float ry, Color color) {
    return Add({Shape::Ellipse, {{cx, cy}, {rx, ry}}, 0.0f, color});
  }
  // Same point layout as Ellipse, centre and then radii; the width goes into the field that the
  // filled shapes leave at 0.
  Drawing& Ring(float cx, float cy, float rx, float ry, float width, Color color) {
    return Add({Shape::Ring, {{cx, cy}, {rx, ry}}, width, color});
  }
  Drawing& Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, Color color) {
    return Add({Shape::Triangle, {a, b, c}, 0.0f, color});
  }
  // Expects the corners in order round the outline, so that neighbouring arguments share an edge.
  Drawing& Quad(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d, Color color) {
    return Add({Shape::Quad, {a, b, c, d}, 0.0f, color});
  }
  // Walks the four corners round the outline to meet Quad's order; listing them row by row would
  // cross two edges.
  Drawing& Rect(float x0, float y0, float x1, float y1, Color color) {
    return Quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color);
  }
  // `count` rays round (cx, cy), from radius `inner` to `outer`, each `spread` radians wide at
  // its foot, the first at `start` radians from +x.
  Drawing& Rays(float cx, float cy, int count, float inner, float outer, float spread, float start, Color color) {
    // A count of zero adds nothing, and the division by the count below is then never reached.
    for (int i = 0; i < count; ++i) {
      // Rays are spaced evenly over the full turn. With a count of 8 the step is about 0.785
      // radians, so a start of 0.4 puts the second ray at about 1.185.
      const float a = start + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
      // The tip lies on the axis of the ray, and the foot's corners lie `spread` to either side of
      // it, so a spread of 0.09 gives a foot that spans 0.18 radians.
      Triangle({cx + outer * std::cos(a), cy + outer * std::sin(a)},
               {cx + inner * std::cos(a - spread), cy + inner * std::sin(a - spread)},
               {cx + inner * std::cos(a + spread), cy + inner * std::sin(a + spread)}, color);
    }
    return *this;
  }
  // A plate with round ends, `h` high, across the whole width.
  Drawing& Plate(float h, Color color) {
    // The end ellipses are 0.6 r wide and r high in radius, and their centres are set in by that
    // same 0.6 r, so the tips land exactly on -0.5 and 0.5. For h = 0.92, r is 0.46, the inset
    // 0.276 and the centres are at -0.224 and 0.224.
    const float r = 0.5f * h;
    // The rectangle runs between the ellipse centres and overlaps their inner halves. Those areas
    // are painted twice, which an opaque colour hides but a translucent one would show.
    Rect(-0.5f + r * 0.6f, -r, 0.5f - r * 0.6f, r, color);
    Ellipse(-0.5f + r * 0.6f, 0.0f, r * 0.6f, r, color);
    return Ellipse(0.5f - r * 0.6f, 0.0f, r * 0.6f, r, color);
  }

  // Callable on an rvalue alone, because it moves the parts out and leaves the drawing spent; that
  // is why the builders write std::move(d). The label is for debugging and need not be the full
  // sprite path.
  SpriteFigure Figure(std::string debugLabel) && {
    SpriteFigure figure;
    figure.kind = SpriteFigure::Kind::Drawing;
    figure.debugLabel = std::move(debugLabel);
    figure.parts = std::move(parts_);
    return figure;
  }

 private:
  // Appending is what fixes the layering: a later part covers an earlier one where they overlap.
  Drawing& Add(FigurePart part) {
    parts_.push_back(part);
    return *this;
  }
  std::vector<FigurePart> parts_;
};

// The start angle of 0.4 is close to half the step between the eight rays, so the sparks fall
// between the axes and the diagonals.
SpriteFigure FishDeath() {
  Drawing d;
  d.Ellipse(0.0f, 0.0f, 0.3f, 0.3f, Rgb(200, 240, 255, 70))
      .Ring(0.0f, 0.0f, 0.5f, 0.5f, 0.16f, Rgb(170, 232, 255, 230))
      .Ring(0.0f, 0.0f, 0.33f, 0.33f, 0.22f, Rgb(255, 255, 255, 190))
      .Rays(0.0f, 0.0f, 8, 0.36f, 0.5f, 0.09f, 0.4f, Rgb(255, 246, 190, 230));
  return std::move(d).Figure("circleEffect");
}

// The rays go down before the rings, which cross over them; the tips reach 0.5 and so stick out
// past the outer ring's radius of 0.46.
SpriteFigure BigFishDeath() {
  Drawing d;
  d.Ellipse(0.0f, 0.0f, 0.42f, 0.42f, Rgb(255, 200, 60, 60))
      .Rays(0.0f, 0.0f, 12, 0.14f, 0.5f, 0.12f, 0.0f, Rgb(255, 226, 110, 210))
      .Ring(0.0f, 0.0f, 0.46f, 0.46f, 0.12f, Rgb(255, 206, 50, 240))
      .Ring(0.0f, 0.0f, 0.3f, 0.3f, 0.2f, Rgb(255, 140, 40, 220))
      .Ellipse(0.0f, 0.0f, 0.12f, 0.12f, Rgb(255, 250, 220, 240));
  return std::move(d).Figure("circleEffectForBoss");
}

// Head towards -x, upright, as the art of a fish faces when it swims to the left unturned (one
// that swims to the right is turned half round).
SpriteFigure FrozenMermaid() {
  // Translucent, unlike the other named colours here, and painted first, so that the halo tints
  // the background and not the figure.
  const Color frost = Rgb(150, 226, 255, 90);
  const Color tail = Rgb(40, 170, 205);
  const Color scales = Rgb(24, 120, 170);
  const Color fin = Rgb(120, 220, 240);
  const Color skin = Rgb(250, 218, 196);
  const Color hair = Rgb(236, 248, 255);
  const Color ice = Rgb(190, 246, 255);
  Drawing d;
  // The order of the parts carries the depth: tail over fluke, torso and head over hair, arm over
  // torso, staff over hand. Moving a group within the chain changes what hides what.
  d.Ellipse(0.0f, 0.0f, 0.5f, 0.5f, frost)
      .Ring(0.0f, 0.0f, 0.5f, 0.5f, 0.05f, Rgb(210, 246, 255, 200))
      // The fluke and the tail.
      .Triangle({0.26f, -0.06f}, {0.48f, 0.2f}, {0.4f, -0.06f}, fin)
      .Triangle({0.26f, -0.06f}, {0.48f, -0.3f}, {0.4f, -0.06f}, fin)
      .Ellipse(0.1f, -0.07f, 0.2f, 0.12f, tail)
      .Ellipse(0.14f, -0.05f, 0.04f, 0.035f, scales)
      .Ellipse(0.05f, -0.09f, 0.04f, 0.035f, scales)
      .Ellipse(-0.03f, -0.05f, 0.04f, 0.035f, scales)
      // The hair flowing back, behind the head and the torso.
      .Triangle({-0.26f, 0.32f}, {0.02f, 0.3f}, {-0.2f, 0.12f}, hair)
      .Ellipse(-0.27f, 0.24f, 0.11f, 0.13f, hair)
      // The torso, the head, an eye.
      .Ellipse(-0.16f, 0.05f, 0.1f, 0.15f, skin)
      .Ellipse(-0.31f, 0.22f, 0.07f, 0.1f, skin)
      .Ellipse(-0.35f, 0.24f, 0.013f, 0.022f, Rgb(30, 60, 110))
      // The ice crown.
      .Triangle({-0.24f, 0.31f}, {-0.28f, 0.31f}, {-0.25f, 0.43f}, ice)
      .Triangle({-0.28f, 0.32f}, {-0.33f, 0.32f}, {-0.31f, 0.47f}, ice)
      .Triangle({-0.33f, 0.31f}, {-0.37f, 0.3f}, {-0.37f, 0.41f}, ice)
      // The arm and the ice staff with its crystal.
      .Quad({-0.18f, 0.06f}, {-0.4f, 0.02f}, {-0.41f, 0.05f}, {-0.19f, 0.1f}, skin)
      .Quad({-0.38f, -0.3f}, {-0.4f, -0.3f}, {-0.44f, 0.34f}, {-0.42f, 0.34f}, Rgb(170, 210, 240))
      .Triangle({-0.43f, 0.3f}, {-0.39f, 0.38f}, {-0.47f, 0.38f}, ice)
      .Triangle({-0.39f, 0.38f}, {-0.47f, 0.38f}, {-0.43f, 0.48f}, Rgb(255, 255, 255));
  SpriteFigure figure = std::move(d).Figure("qeto_fish16");
  // Drawing has no setter for this, so it is set on the finished figure. A half turn, as a fish
  // gets for swimming right, would otherwise put the crown at the bottom.
  figure.keepsUpright = true;
  return figure;
}

// Upright, facing the player.
SpriteFigure WealthGod() {
  // Apart from its centred parts the figure is built of mirrored pairs with opposite x (sleeves,
  // eyes, hat wings), so a change to one side needs the same change on the other.
  const Color robe = Rgb(206, 32, 36);
  const Color gold = Rgb(255, 204, 40);
  const Color skin = Rgb(252, 214, 172);
  const Color black = Rgb(28, 24, 30);
  Drawing d;
  // The halo goes first, to lie behind the head. Further on, the mouth follows the beard and the
  // hat follows the face for the same reason: each overlaps the part before it.
  d.Ring(0.0f, 0.26f, 0.34f, 0.24f, 0.14f, Rgb(255, 220, 80, 170))
      // The robe, its trim and sleeves, the belt.
      .Quad({-0.44f, -0.5f}, {0.44f, -0.5f}, {0.28f, 0.14f}, {-0.28f, 0.14f}, robe)
      .Rect(-0.05f, -0.5f, 0.05f, 0.1f, gold)
      .Ellipse(-0.3f, -0.02f, 0.17f, 0.13f, Rgb(180, 24, 30))
      .Ellipse(0.3f, -0.02f, 0.17f, 0.13f, Rgb(180, 24, 30))
      .Rect(-0.3f, -0.1f, 0.3f, -0.03f, gold)
      // The gold ingot held in front.
      .Ellipse(0.0f, -0.24f, 0.2f, 0.07f, Rgb(236, 170, 20))
      .Ellipse(0.0f, -0.19f, 0.1f, 0.06f, gold)
      // The face with its eyes, smile and beard.
      .Ellipse(0.0f, 0.25f, 0.17f, 0.12f, skin)
      .Ellipse(-0.06f, 0.28f, 0.02f, 0.015f, black)
      .Ellipse(0.06f, 0.28f, 0.02f, 0.015f, black)
      .Triangle({-0.09f, 0.2f}, {0.09f, 0.2f}, {0.0f, 0.05f}, black)
      .Ellipse(0.0f, 0.21f, 0.06f, 0.02f, Rgb(190, 60, 60))
      // The black hat with its wings.
      .Rect(-0.15f, 0.34f, 0.15f, 0.46f, black)
      .Rect(-0.17f, 0.33f, 0.17f, 0.37f, gold)
      .Ellipse(-0.3f, 0.41f, 0.14f, 0.035f, black)
      .Ellipse(0.3f, 0.41f, 0.14f, 0.035f, black);
  return std::move(d).Figure("thantai");
}

SpriteFigure DragonCounter() {
  const Color gold = Rgb(255, 200, 50);
  Drawing d;
  // The horns are painted before the plates, which cover their feet and leave the tips showing.
  // The nested plates then form the rim: heights of 0.92 and 0.78 leave 0.07 of gold above and
  // below, narrowing to nothing at the ends, since a plate of any height spans the full width.
  d.Triangle({-0.44f, 0.2f}, {-0.3f, 0.3f}, {-0.46f, 0.5f}, gold)
      .Triangle({0.44f, 0.2f}, {0.3f, 0.3f}, {0.46f, 0.5f}, gold)
      .Plate(0.92f, gold)
      .Plate(0.78f, Rgb(52, 20, 84))
      .Plate(0.5f, Rgb(86, 36, 128));
  return std::move(d).Figure("dragonScore");
}

SpriteFigure TouchHint() {
  Drawing d;
  // The opacity rises towards the centre, from 150 over 210 to fully opaque, so the dot stands out
  // from the ripples.
  d.Ring(0.0f, 0.0f, 0.5f, 0.5f, 0.1f, Rgb(255, 255, 255, 150))
      .Ring(0.0f, 0.0f, 0.34f, 0.34f, 0.16f, Rgb(255, 255, 255, 210))
      .Ellipse(0.0f, 0.0f, 0.14f, 0.14f, Rgb(255, 236, 120));
  return std::move(d).Figure("icon-touch");
}

SpriteFigure RollingWheel() {
  Drawing d;
  // The rays start at 0.3, inside the disc of radius 0.36 painted next, so their feet are hidden
  // and no gap shows at the joint.
  d.Rays(0.0f, 0.0f, 16, 0.3f, 0.5f, 0.1f, 0.0f, Rgb(255, 214, 70))
      .Ellipse(0.0f, 0.0f, 0.36f, 0.36f, Rgb(236, 150, 30))
      .Ring(0.0f, 0.0f, 0.36f, 0.36f, 0.12f, Rgb(255, 230, 120))
      .Ellipse(0.0f, 0.0f, 0.24f, 0.24f, Rgb(200, 60, 30));
  return std::move(d).Figure("rollingScore");
}

SpriteFigure RollingPlate() {
  Drawing d;
  // The first plate fills the full height; the dark one at 0.84 leaves a rim of 0.08 above and
  // below.
  d.Plate(1.0f, Rgb(255, 226, 120)).Plate(0.84f, Rgb(40, 22, 30));
  return std::move(d).Figure("scoreInRollingCircle");
}

SpriteFigure LuckyMoney() {
  const Color gold = Rgb(255, 206, 60);
  Drawing d;
  // The flap's point and the seal share the position (0, 0.1). The seal comes later in the chain
  // and so covers the point.
  d.Rect(-0.42f, -0.5f, 0.42f, 0.5f, Rgb(214, 26, 34))
      .Rect(-0.42f, -0.5f, 0.42f, -0.42f, gold)
      .Triangle({-0.42f, 0.5f}, {0.42f, 0.5f}, {0.0f, 0.1f}, Rgb(176, 18, 28))
      .Ring(0.0f, 0.1f, 0.17f, 0.15f, 0.3f, gold)
      .Ellipse(0.0f, 0.1f, 0.08f, 0.07f, Rgb(255, 240, 160))
      .Rect(-0.3f, -0.3f, 0.3f, -0.24f, gold);
  return std::move(d).Figure("luckyMoney");
}

// Holds a function and not a finished figure, since a figure owns a string and a vector; this lets
// the table be a compile-time constant.
struct Entry {
  const char* sprite;
  SpriteFigure (*make)();
};

// A new drawing needs a builder and a row here. Paths should be unique, because the lookup stops
// at the first match.
constexpr Entry kDrawings[] = {
    {"effect/circleEffect", FishDeath},
    {"effect/circleEffectForBoss", BigFishDeath},
    {"fish/qeto_fish16", FrozenMermaid},
    {"thantai/thantai", WealthGod},
    {"dragon/dragonScore", DragonCounter},
    {"dragon/icon-touch", TouchHint},
    {"effect/rollingScore", RollingWheel},
    {"effect/scoreInRollingCircle", RollingPlate},
    {"effect/luckyMoney", LuckyMoney},
};

}  // namespace

// Compares the whole path by content, with case, and builds a fresh figure that the caller owns. A
// linear search is enough for so short a table.
std::optional<SpriteFigure> DrawnLooks::FigureOf(std::string_view sprite) {
  for (const Entry& entry : kDrawings) {
    if (sprite == entry.sprite) return entry.make();
  }
  return std::nullopt;
}

void DrawnLooks::Register(engine::Resources& resources) {
  for (const Entry& entry : kDrawings) resources.RegisterFigure(entry.sprite, entry.make());
}

}  // namespace content
