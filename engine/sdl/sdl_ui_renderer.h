#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class SpriteRenderer;
}

namespace engine::sdl {

class SdlShapeCache;
class SdlText;

// Draws the interface over the scene: the interface elements placed in the world (a rectangle on
// an object outside any canvas, with an Image or a Button: the seats' cannon buttons), then every
// active canvas (by EventSystem's hit order, so what is hit first is drawn last), then the
// full-screen quads drawn in the engine's current frame. A sprite that belongs with an element
// (SpriteRenderer::interfaceElement) is drawn right after that element and everything under it.
//
// An enabled Image with art (a file found by `imageFor`) is that picture. Without art:
//  - a plain image (no sprite) is its tinted rectangle;
//  - a full-screen sprite image is only outlined, so it does not hide the scene below;
//  - a sprite with a figure (Resources::FindFigure) of the sea is a sea gradient, of its
//    caustics moving light bands, of a glow a glow along the screen's edges in its colour, of a
//    spinner a turning spinner, of a Tile a small card in its colour with its mark;
//  - a Toggle is a box that shows a check while on;
//  - every other sprite image is a rounded panel with a gentle vertical gradient and a light
//    border: a dark one for panels, a bright one for buttons (red ones for a Button whose face is
//    Closing), in the image's colour when that is not white.
// Only the filled part of a Filled image is drawn (from the left, or from the bottom for a
// Vertical fill); a sprite image without art shows its empty part as a pale see-through track.
// An element entirely covered by an opaque panel
// drawn after it (a page under another page) is not drawn. Below an object with an enabled
// RectMask everything (images, texts, polylines, marks) is drawn only inside that object's
// rectangle, and not at all when it lies wholly outside.
//
// Texts are written at their font size times the canvas's scale times the vertical scales of the
// objects from the canvas down to them, so that a text grows and shrinks with what it is written
// on. Texts are wrapped to their rectangle's width and placed by their alignment, with their colour
// runs (a text of several colours stays on one line); lines that do not fit the rectangle's
// height spread above and below it while the enclosing element has room, and past that the text
// is written smaller, down to two thirds of its size. A dark ink over a dark panel (a panel of a
// white image, or of a dark colour of its own) is written in kPaleInk. An InputField shows its text (grey while it shows the placeholder) and,
// while it has the focus, a light frame and a blinking caret. A Button without a text of its own
// carries the drawn mark it names (Button::mark, which the game sets): "cross", "check", "left",
// "right", "plus", "minus", "slot" (a slot machine), "gear", "home", "wheel", "card", "transfer"
// (two arrows), "chart", "fish", and three bars for "bars", an empty mark or any other.
class SdlUiRenderer {
 public:
  static constexpr SDL_Color kPanelTop{44, 62, 108, 255};
  static constexpr SDL_Color kPanelBottom{20, 28, 58, 255};
  static constexpr SDL_Color kPanelBorder{150, 182, 236, 255};
  static constexpr SDL_Color kButtonTop{72, 168, 232, 255};
  static constexpr SDL_Color kButtonBottom{28, 96, 176, 255};
  static constexpr SDL_Color kButtonBorder{206, 234, 255, 255};
  static constexpr SDL_Color kPaleInk{244, 240, 226, 255};
  static constexpr SDL_Color kMark{255, 255, 255, 255};

  struct Stats {
    int images = 0;
    int texts = 0;
    int quads = 0;
    // Elements left out because a panel drawn after them covers them.
    int covered = 0;
    // Buttons given a drawn mark.
    int marks = 0;
    // Sprites drawn with their interface element.
    int sprites = 0;
  };
  struct Options {
    // The texture of a sprite's art, nullptr without one; empty: no art at all.
    std::function<SDL_Texture*(const std::string&)> imageFor;
    // Where the panels' and buttons' pictures are kept from frame to frame; null: drawn each time.
    SdlShapeCache* shapes = nullptr;
    // The sprites that belong with interface elements (SpriteRenderer::interfaceElement) and how
    // one is drawn: each is drawn right after its element and everything under it, while that
    // element is drawn. Null or empty: none.
    const std::vector<const SpriteRenderer*>* interfaceSprites = nullptr;
    std::function<void(const SpriteRenderer&)> drawSprite;
  };
  static Stats Draw(SDL_Renderer* renderer, Engine& engine, SdlText& text);
  static Stats Draw(SDL_Renderer* renderer, Engine& engine, SdlText& text, const Options& options);

};

}  // namespace engine::sdl
