#include "engine/sdl/sdl_ui_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/full_screen_quad.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/sprite_figure.h"
#include "engine/sprite_renderer.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_shape_cache.h"
#include "engine/sdl/sdl_shapes.h"
#include "engine/sdl/sdl_text.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/toggle.h"
#include "engine/ui_polyline.h"

namespace engine::sdl {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_Color Scale(SDL_Color c, float f) {
  auto s = [f](Uint8 v) { return static_cast<Uint8>(std::clamp(std::lround(static_cast<float>(v) * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

SDL_Color WithAlpha(SDL_Color c, Uint8 a) { return {c.r, c.g, c.b, static_cast<Uint8>(c.a * a / 255)}; }

float Luminance(SDL_Color c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }


// A screen rectangle (origin bottom-left) as SDL pixels (origin top-left).
SDL_FRect ToPixels(const Rect& r, float screen_height) {
  return {r.x, screen_height - (r.y + r.height), r.width, r.height};
}

bool Inside(const SDL_FRect& inner, const SDL_FRect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// A polyline graphic as joined segments in its colour.
void DrawPolyline(SDL_Renderer* renderer, const UiPolyline& line, float screen_height) {
  std::vector<SDL_FPoint> points;
  for (const Vector2& p : line.ScreenPoints()) points.push_back({p.x, screen_height - p.y});
  const SDL_Color c = ToSdl(line.color);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLinesF(renderer, points.data(), static_cast<int>(points.size()));
}

enum class Look { None, Plain, Art, Outline, Sea, Caustics, Edge, Spinner, Toggle, Panel, Button, Tile };

struct Node {
  GameObject* object = nullptr;
  SDL_FRect box{};
  SDL_FRect parent{};  // the enclosing element's rectangle (the screen at the top)
  float scale = 1.0f;  // canvas pixels per reference unit (height)
  // The objects' own vertical scales, multiplied from the canvas down to the element: its texts
  // are written at that size too, so that a text grows and shrinks with what it is written on.
  float textScale = 1.0f;
  const Image* image = nullptr;
  Look look = Look::None;
  SDL_Texture* art = nullptr;
  bool opaque = false;     // an opaque panel that hides what lies entirely below it
  bool darkBehind = true;  // what the element's own texts are written over is dark
  bool clipped = false;    // a RectMask above the element clips its drawing to `clip`
  SDL_FRect clip{};
  SDL_FRect shown{};       // the part of `box` inside the clip (all of it without one)
  bool sprites = false;    // where the sprites that belong with `object` are drawn (no box)
  const SpriteFigure* figure = nullptr;  // the figure of a Tile, a sea, its caustics or glow
};

// The overlap of two SDL rectangles; a size of 0 when they do not meet.
SDL_FRect Overlap(const SDL_FRect& a, const SDL_FRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class Painter {
 public:
  Painter(SDL_Renderer* renderer, Engine& engine, SdlText& text, const SdlUiRenderer::Options& options)
      : renderer_(renderer), engine_(engine), text_(text), options_(options), shapes_(renderer), cache_(options.shapes) {
    if (options_.shapes) shapes_.SetDirect(&options_.shapes->direct());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    screen_w_ = static_cast<float>(w);
    screen_h_ = static_cast<float>(engine.camera().ScreenHeight());
    seconds_ = engine.time().frameClock();
  }

  SdlUiRenderer::Stats Run() {
    // World-placed elements first: they sit in the play field, below every canvas.
    for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()}) {
      for (GameObject* root : scene->roots()) CollectWorld(*root, true);
    }
    const SDL_FRect screen{0.0f, 0.0f, screen_w_, screen_h_};
    for (GameObject* root : EventSystem::CanvasRoots(engine_)) {
      if (root->activeInHierarchy()) Collect(*root, true, screen, nullptr);
    }
    FindOpaque();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      if (Covered(i)) {
        ++stats_.covered;
        continue;
      }
      Paint(nodes_[i]);
      Settle();
    }
    FlushShapes();
    FlushDirect();
    const SDL_Rect all{0, 0, static_cast<int>(screen_w_), static_cast<int>(std::max(screen_h_, 0.0f))};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const FullScreenQuad::Quad& quad : FullScreenQuad::DrawnThisFrame(engine_)) {
      const SDL_Color c = ToSdl(quad.color);
      SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &all);
      ++stats_.quads;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return stats_;
  }

 private:
  // Called on the roots, then only on the children of an active object: its own flag says
  // whether it is active in the hierarchy.
  void CollectWorld(GameObject& o, bool darkBehind, const std::optional<SDL_FRect>& clip = std::nullopt) {
    if (!o.activeSelf() || o.destroyMarked()) return;
    if (o.GetComponent<Canvas>()) return;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    if (!rect) {
      // Most of the play field (fish, bullets, effects): nothing of the interface on it, no clip.
      for (GameObject* child : o.children()) CollectWorld(*child, darkBehind, clip);
      AddSpritesOf(o);
      return;
    }
    const Rect screen = rect->ScreenRect();
    if (o.GetComponent<Image>() || o.GetComponent<Button>()) {
      Add(o, screen, 1.0f, darkBehind, {0.0f, 0.0f, screen_w_, screen_h_}, clip);
    }
    const std::optional<SDL_FRect> inner = ClipBelow(o, screen, clip);
    for (GameObject* child : o.children()) CollectWorld(*child, darkBehind, inner);
    AddSpritesOf(o);
  }

  // After an element and everything under it: the sprites that belong with it.
  void AddSpritesOf(GameObject& o) {
    if (!options_.interfaceSprites || options_.interfaceSprites->empty() || !options_.drawSprite) return;
    for (const SpriteRenderer* sprite : *options_.interfaceSprites) {
      if (sprite->interfaceElement.get() != &o) continue;
      Node node;
      node.object = &o;
      node.sprites = true;
      nodes_.push_back(node);
      return;
    }
  }

  void PaintSprites(const GameObject& o) {
    FlushShapes();
    for (const SpriteRenderer* sprite : *options_.interfaceSprites) {
      if (sprite->interfaceElement.get() != &o) continue;
      options_.drawSprite(*sprite);
      ++stats_.sprites;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  // The clip of an object's children: its own rectangle, when it carries an enabled RectMask,
  // within the clip it lies in itself.
  std::optional<SDL_FRect> ClipBelow(const GameObject& o, const Rect& screen,
                                     const std::optional<SDL_FRect>& clip) const {
    const RectMask* mask = o.GetComponent<RectMask>();
    if (!mask || !mask->enabled()) return clip;
    const SDL_FRect own = ToPixels(screen, screen_h_);
    if (!std::isfinite(own.x) || !std::isfinite(own.y) || !std::isfinite(own.w) || !std::isfinite(own.h)) {
      return SDL_FRect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return clip ? Overlap(*clip, own) : own;
  }

  // Called on an active canvas root, then only on the children of an active object; `canvas` is
  // the nearest canvas above `o` (its own included), `place` the place of its parent's element.
  void Collect(GameObject& o, bool darkBehind, SDL_FRect parent, const Canvas* canvas, float textScale = 1.0f,
               const std::optional<SDL_FRect>& clip = std::nullopt,
               const RectTransform::Placement* place = nullptr) {
    if (!o.activeSelf()) return;
    // Scaled to nothing (a dialog hidden until it grows in): nothing of it shows, not even its
    // texts, which would wrap one letter a line into a width of 0.
    if (o.localScale().x == 0.0f || o.localScale().y == 0.0f) return;
    if (const Canvas* own = o.GetComponent<Canvas>()) {
      canvas = own;
      textScale = 1.0f;  // a canvas's own scale is its screen's
    } else {
      textScale *= std::fabs(o.localScale().y);
    }
    const RectTransform* rect = o.GetComponent<RectTransform>();
    RectTransform::Placement own;
    Rect screen;
    if (rect && canvas) {
      own = rect->PlaceIn(*canvas, place);
      screen = RectTransform::ScreenRectOf(own, *canvas);
    } else if (rect) {
      screen = rect->ScreenRect();
    }
    if (rect) {
      darkBehind = Add(o, screen, canvas ? canvas->Scale().y : 1.0f, darkBehind, parent, clip);
      if (!nodes_.empty() && nodes_.back().object == &o) {
        nodes_.back().textScale = textScale;
        parent = nodes_.back().box;
      }
    }
    const std::optional<SDL_FRect> inner = rect ? ClipBelow(o, screen, clip) : clip;
    for (GameObject* child : o.children()) {
      Collect(*child, darkBehind, parent, canvas, textScale, inner, rect && canvas ? &own : nullptr);
    }
    AddSpritesOf(o);
  }

  // Records the element; gives whether its children's texts sit on a dark ground.
  // `screen`: its rectangle (RectTransform::ScreenRect).
  bool Add(GameObject& o, const Rect& screen, float scale, bool darkBehind, SDL_FRect parent,
           const std::optional<SDL_FRect>& clip) {
    Node node;
    node.object = &o;
    node.box = ToPixels(screen, screen_h_);
    node.parent = parent;
    node.scale = scale;
    node.darkBehind = darkBehind;
    if (!std::isfinite(node.box.x) || !std::isfinite(node.box.y) || !std::isfinite(node.box.w) ||
        !std::isfinite(node.box.h)) {
      return darkBehind;
    }
    node.shown = node.box;
    if (clip) {
      node.clipped = true;
      node.clip = *clip;
      node.shown = Overlap(node.box, *clip);
    }
    const Image* image = o.GetComponent<Image>();
    if (image && image->enabled()) {
      node.image = image;
      Classify(node);
    }
    nodes_.push_back(node);
    switch (node.look) {
      case Look::Panel:
      case Look::Button: {
        // The dark panel of a white image; a panel of a colour of its own is as light as it.
        const Color own{image->color.r, image->color.g, image->color.b, 1.0f};
        return own == Color::White() || Luminance(ToSdl(own)) < 0.5f;
      }
      case Look::Plain: {
        const SDL_Color c = ToSdl(image->color);
        // A see-through ground shows what is behind it.
        if (c.a < 128) return darkBehind;
        return Luminance(c) < 0.5f;
      }
      case Look::Art: return darkBehind;
      default: return darkBehind;
    }
  }

  void Classify(Node& node) {
    const Image& image = *node.image;
    const std::string& sprite = image.activeSprite();
    const GameObject& o = *node.object;
    const SDL_Color colour = ToSdl(image.color);
    if (sprite.empty()) {
      node.look = Look::Plain;
      node.opaque = colour.a == 255 && image.drawnFraction() >= 1.0f;
      return;
    }
    if (options_.imageFor) node.art = options_.imageFor(sprite);
    if (node.art) {
      node.look = Look::Art;
      return;
    }
    const SpriteFigure* figure = engine_.resources().FindFigure(sprite);
    node.figure = figure;
    const SpriteFigure::Kind kind = figure ? figure->kind : SpriteFigure::Kind::Plain;
    if (kind == SpriteFigure::Kind::Tile) {
      node.look = Look::Tile;
    } else if (kind == SpriteFigure::Kind::Caustics) {
      node.look = Look::Caustics;
    } else if (kind == SpriteFigure::Kind::Glow) {
      node.look = Look::Edge;
    } else if (kind == SpriteFigure::Kind::Sea) {
      node.look = Look::Sea;
    } else if (kind == SpriteFigure::Kind::Spinner) {
      node.look = Look::Spinner;
    } else if (o.GetComponent<Toggle>()) {
      node.look = Look::Toggle;
    } else if (node.box.w >= 0.95f * screen_w_ && node.box.h >= 0.95f * screen_h_) {
      node.look = Look::Outline;
    } else {
      node.look = o.GetComponent<Button>() ? Look::Button : Look::Panel;
      node.opaque = colour.a == 255 && image.drawnFraction() >= 1.0f;
    }
  }

  // Whether a panel drawn after the element hides all of it.
  bool Covered(std::size_t i) const {
    const Node& node = nodes_[i];
    if (node.box.w <= 0.0f || node.box.h <= 0.0f) return false;
    for (auto it = std::upper_bound(opaque_.begin(), opaque_.end(), i); it != opaque_.end(); ++it) {
      const Node& over = nodes_[*it];
      if (over.object->IsDescendantOf(*node.object)) continue;
      if (Inside(node.clipped ? node.shown : node.box, over.shown)) return true;
    }
    return false;
  }

  // The opaque panels among the nodes, in order: the only ones that can cover another.
  void FindOpaque() {
    opaque_.clear();
    for (std::size_t j = 0; j < nodes_.size(); ++j) {
      if (nodes_[j].opaque) opaque_.push_back(j);
    }
  }

  void Paint(const Node& node) {
    if (node.sprites) {
      PaintSprites(*node.object);
      return;
    }
    if (!node.clipped) {
      PaintInside(node);
      return;
    }
    // Nothing of it inside its clip: nothing to draw.
    if (node.clip.w < 0.5f || node.clip.h < 0.5f || node.shown.w <= 0.0f || node.shown.h <= 0.0f) return;
    FlushShapes();
    SDL_Rect previous{};
    const bool had = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (had) SDL_RenderGetClipRect(renderer_, &previous);
    const int x0 = static_cast<int>(std::lround(node.clip.x)), y0 = static_cast<int>(std::lround(node.clip.y));
    const int x1 = static_cast<int>(std::lround(node.clip.x + node.clip.w));
    const int y1 = static_cast<int>(std::lround(node.clip.y + node.clip.h));
    SDL_Rect clip{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (had) SDL_IntersectRect(&clip, &previous, &clip);
    SDL_RenderSetClipRect(renderer_, &clip);
    // The cached pictures are copied straight onto the window's surface, past the renderer's
    // clip: a clipped element's shapes are drawn through the renderer, and its texts are copied
    // within the clip given them.
    cache_ = nullptr;
    clip_ = &clip;
    PaintInside(node);
    FlushShapes();
    cache_ = options_.shapes;
    clip_ = nullptr;
    SDL_RenderSetClipRect(renderer_, had ? &previous : nullptr);
  }

  void PaintInside(const Node& node) {
    if (node.image) {
      PaintImage(node);
      ++stats_.images;
    }
    GameObject& o = *node.object;
    if (const Text* t = o.GetComponent<Text>(); t && t->enabled()) {
      PaintText(*t, node);
      ++stats_.texts;
    }
    if (const UiPolyline* line = o.GetComponent<UiPolyline>(); line && line->enabled() && line->Visible()) {
      const float width = line->width * node.scale;
      if (width <= 1.5f || !std::isfinite(width)) {
        FlushShapes();
        FlushDirect();
        DrawPolyline(renderer_, *line, screen_h_);
      } else {
        PaintWidePolyline(*line, width);
      }
    }
    if (const InputField* field = o.GetComponent<InputField>(); field && field->enabled()) {
      PaintField(*field, node);
      ++stats_.texts;
    }
    if (const Button* button = o.GetComponent<Button>(); button && button->enabled() && !HasOwnText(o)) {
      PaintMarkOnce(button->mark, node);
      ++stats_.marks;
    }
  }

  // A polyline of wide segments, with round joints so that its bends stay closed.
  void PaintWidePolyline(const UiPolyline& line, float width) {
    const SDL_Color c = ToSdl(line.color);
    std::vector<Vector2> points;
    for (const Vector2& p : line.ScreenPoints()) points.push_back({p.x, screen_h_ - p.y});
    for (std::size_t i = 0; i + 1 < points.size(); ++i) shapes_.Line(points[i], points[i + 1], width, c);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) shapes_.Ellipse(points[i], 0.5f * width, 0.5f * width, c, 12);
  }

  // A mark is the same figure frame after frame: its gathered triangles are copied from the
  // shape cache's picture of them.
  void PaintMarkOnce(const std::string& mark, const Node& node) {
    if (!cache_) {
      PaintMark(mark, node);
      return;
    }
    Settle();
    PaintMark(mark, node);
    Settle();
  }

  static bool HasOwnText(const GameObject& o) {
    if (const Text* t = o.GetComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
    for (const GameObject* child : o.children()) {
      if (!child->activeSelf()) continue;
      if (const Text* t = child->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
    }
    return false;
  }

  void PaintImage(const Node& node) {
    const Image& image = *node.image;
    SDL_FRect box = node.box;
    const float fraction = image.drawnFraction();
    const bool vertical = image.fillMethod == Image::FillMethod::Vertical;
    if (fraction < 1.0f && box.w > 0.0f && box.h > 0.0f && image.color.a > 0.0f &&
        (node.look == Look::Panel || node.look == Look::Button)) {
      // A gauge's empty part is a pale see-through track, so that it reads as a gauge at any fill.
      const SDL_Color track{200, 220, 255, 60};
      Rounded(box, std::min(12.0f * node.scale, 0.3f * std::min(box.w, box.h)), track, track, {220, 235, 255, 130},
              1.0f);
    }
    if (vertical) {
      box.y += box.h * (1.0f - fraction);
      box.h *= fraction;
    } else {
      box.w *= fraction;
    }
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    const SDL_Color colour = ToSdl(image.color);
    if (colour.a == 0) return;
    const Color opaque{image.color.r, image.color.g, image.color.b, 1.0f};
    const bool white = opaque == Color::White();
    const float radius = std::min(12.0f * node.scale, 0.3f * std::min(box.w, box.h));
    switch (node.look) {
      case Look::None: return;
      case Look::Plain: {
        // A filled rectangle: the software renderer blends one far faster than two triangles.
        FlushShapes();
        if (cache_ && SdlRenderer::FillRect(cache_->direct(), box, colour)) return;
        FlushDirect();
        SDL_SetRenderDrawBlendMode(renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer_, &box);
        return;
      }
      case Look::Art: {
        FlushShapes();
        FlushDirect();
        SDL_SetTextureColorMod(node.art, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(node.art, colour.a);
        int tw = 0, th = 0;
        SDL_QueryTexture(node.art, nullptr, nullptr, &tw, &th);
        const int part = std::max(1, static_cast<int>(std::lround((vertical ? th : tw) * fraction)));
        const SDL_Rect src = vertical ? SDL_Rect{0, th - part, tw, part} : SDL_Rect{0, 0, part, th};
        SDL_RenderCopyF(renderer_, node.art, &src, &box);
        return;
      }
      case Look::Outline: shapes_.Outline(box, 2.0f, WithAlpha({200, 225, 255, 255}, colour.a / 2)); return;
      case Look::Sea: {
        auto [top, bottom] = SdlRenderer::SeaGradient(node.figure);
        if (!white) {
          top = {static_cast<Uint8>(top.r * colour.r / 255), static_cast<Uint8>(top.g * colour.g / 255),
                 static_cast<Uint8>(top.b * colour.b / 255), 255};
          bottom = {static_cast<Uint8>(bottom.r * colour.r / 255), static_cast<Uint8>(bottom.g * colour.g / 255),
                    static_cast<Uint8>(bottom.b * colour.b / 255), 255};
        }
        top.a = bottom.a = colour.a;
        Rounded(box, radius * 0.5f, top, bottom, WithAlpha(kPanelBorderLight, colour.a), 2.0f);
        return;
      }
      case Look::Tile: {
        const Color own = node.figure->color == Color::White() ? image.color : node.figure->color;
        const SDL_Color c = WithAlpha(ToSdl(Color{own.r, own.g, own.b, 1.0f}), colour.a);
        Rounded(box, radius, Scale(c, 1.12f), Scale(c, 0.8f), WithAlpha({255, 244, 214, 255}, colour.a), 1.0f);
        if (node.figure->labels.empty() || node.figure->labels.front().empty()) return;
        const SDL_Color ink = Luminance(c) > 0.55f ? SDL_Color{24, 24, 36, colour.a} : WithAlpha(SdlUiRenderer::kPaleInk, colour.a);
        const int pixels = static_cast<int>(std::clamp(0.7f * std::min(box.w, box.h), 4.0f, 160.0f));
        if (const SdlText::Texture* label = text_.Get(node.figure->labels.front(), pixels, ink, 0, 0, Direct())) {
          FlushShapes();
          text_.Copy(*label, Direct(), box.x + 0.5f * (box.w - static_cast<float>(label->width)),
                     box.y + 0.5f * (box.h - static_cast<float>(label->height)), 255, clip_);
        }
        return;
      }
      case Look::Caustics: PaintCaustics(box, node.figure->frame, colour.a); return;
      case Look::Edge: PaintEdge(box, ToSdl(node.figure->color), colour.a); return;
      case Look::Spinner: PaintSpinner(box, colour); return;
      case Look::Toggle: {
        const Toggle* toggle = node.object->GetComponent<Toggle>();
        const bool on = toggle && toggle->isOn();
        const SDL_Color top = on ? SDL_Color{96, 206, 120, 255} : SDL_Color{96, 104, 124, 255};
        const SDL_Color bottom = on ? SDL_Color{36, 140, 70, 255} : SDL_Color{52, 58, 76, 255};
        Rounded(box, radius, WithAlpha(top, colour.a), WithAlpha(bottom, colour.a),
                            WithAlpha(kButtonBorderColour, colour.a), 2.0f);
        // A toggle with words of its own (a tab) tells its state by its colour alone, so that no
        // mark hides the words.
        bool labelled = false;
        for (const GameObject* child : node.object->children()) {
          labelled = labelled || (child->activeSelf() && child->GetComponent<Text>());
        }
        if (labelled) return;
        if (on) {
          PaintCheck(box, WithAlpha(SdlUiRenderer::kMark, colour.a));
        } else {
          PaintCross(Shrink(box, 0.1f), WithAlpha({200, 206, 220, 255}, colour.a));
        }
        return;
      }
      case Look::Panel:
      case Look::Button: {
        const bool button = node.look == Look::Button;
        SDL_Color top = button ? SdlUiRenderer::kButtonTop : SdlUiRenderer::kPanelTop;
        SDL_Color bottom = button ? SdlUiRenderer::kButtonBottom : SdlUiRenderer::kPanelBottom;
        SDL_Color border = button ? SdlUiRenderer::kButtonBorder : SdlUiRenderer::kPanelBorder;
        const Button* own = button ? node.object->GetComponent<Button>() : nullptr;
        if (own && own->face == Button::Face::Closing) {
          top = {232, 96, 84, 255};
          bottom = {168, 40, 40, 255};
          border = {255, 214, 206, 255};
        }
        if (!white) {
          top = Scale({colour.r, colour.g, colour.b, 255}, 1.15f);
          bottom = Scale({colour.r, colour.g, colour.b, 255}, 0.75f);
        }
        Rounded(box, radius, WithAlpha(top, colour.a), WithAlpha(bottom, colour.a),
                            WithAlpha(border, colour.a), std::max(1.5f, 2.0f * node.scale));
        return;
      }
    }
  }

  // The opaque triangles gathered so far (an element's shapes that no picture holds, as a gauge's
  // fill of less than a pixel, a toggle's check) as a picture from the cache, copied with the
  // direct draws: the renderer then does not draw them, and the direct draws recorded before them
  // need not be drawn first. See-through ones stay gathered. The cache keeps the picture as long
  // as the same figure comes back at a whole-pixel offset.
  void Settle() {
    if (!cache_) return;
    shapes_.TakePending(pending_);
    if (!pending_.empty()) cache_->Triangles(shapes_, pending_);
  }
  // Draws what was gathered, before something is drawn over it.
  void FlushShapes() {
    Settle();
    shapes_.Flush();
  }

  // Draws the direct draws recorded so far, before the renderer draws over them.
  void FlushDirect() {
    if (options_.shapes) options_.shapes->direct().Flush();
  }
  // Where texts are copied as pictures (clipped elements' too, within clip_).
  SdlDirectDraw* Direct() const { return options_.shapes ? &options_.shapes->direct() : nullptr; }

  void Rounded(const SDL_FRect& box, float radius, SDL_Color top, SDL_Color bottom, SDL_Color border, float width) {
    if (cache_) {
      // A picture copied now lands over what was gathered before it: that goes first.
      Settle();
      cache_->RoundedRect(shapes_, box, radius, top, bottom, border, width);
    } else {
      shapes_.RoundedRect(box, radius, top, bottom, border, width);
    }
  }

  // The pixels SDL's software renderer fills for a rectangle: its corner cut to whole pixels,
  // at least one pixel each way.
  static SDL_Rect WholePixels(const SDL_FRect& r) {
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return {whole(r.x), whole(r.y), std::max(whole(r.w), 1), std::max(whole(r.h), 1)};
  }

  static SDL_FRect Shrink(const SDL_FRect& r, float by) {
    return {r.x + r.w * by, r.y + r.h * by, r.w * (1.0f - 2.0f * by), r.h * (1.0f - 2.0f * by)};
  }

  // Light bands across the sea that drift with the frame number (of 16).
  void PaintCaustics(const SDL_FRect& box, int frame, Uint8 alpha) {
    const float phase = static_cast<float>(((frame % 16) + 16) % 16) / 16.0f;
    FlushShapes();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
    constexpr int kBands = 4;
    constexpr float kRow = 4.0f;
    const float slant = 0.35f * box.h;
    std::vector<SDL_FRect> rows;
    std::vector<SDL_Rect> whole;
    for (int b = 0; b < kBands; ++b) {
      const float k = static_cast<float>(b);
      const float span = box.w + slant;
      const float x = box.x - slant + std::fmod((k / kBands + phase * (0.6f + 0.15f * k)) * span, span);
      const float width = (18.0f + 10.0f * k) * std::max(0.5f, box.h / SdlRenderer::kReferenceHeight);
      const Uint8 light = static_cast<Uint8>((10 + 3 * b) * alpha / 255);
      // Rows of a few pixels: the software renderer adds light to a filled rectangle far faster
      // than to a triangle.
      rows.clear();
      for (float y = box.y; y < box.y + box.h; y += kRow) {
        const float t = (y - box.y) / box.h;
        rows.push_back({x + slant * (1.0f - t), y, width, std::min(kRow, box.y + box.h - y)});
      }
      const SDL_Color colour{light, light, static_cast<Uint8>(light * 6 / 5), 255};
      if (cache_) {
        whole.clear();
        for (const SDL_FRect& row : rows) whole.push_back(WholePixels(row));
        if (cache_->direct().AddLight(whole.data(), static_cast<int>(whole.size()), colour)) continue;
      }
      FlushDirect();
      SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
      SDL_RenderFillRectsF(renderer_, rows.data(), static_cast<int>(rows.size()));
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  // A glow along the four edges in colour `c`.
  void PaintEdge(const SDL_FRect& box, SDL_Color c, Uint8 alpha) {
    const SDL_Color solid = WithAlpha(c, static_cast<Uint8>(alpha * 3 / 4));
    const SDL_Color clear = WithAlpha(c, 0);
    const float t = 0.06f * std::min(box.w, box.h);
    const Vector2 a{box.x, box.y}, b{box.x + box.w, box.y}, d{box.x + box.w, box.y + box.h}, e{box.x, box.y + box.h};
    const Vector2 ia{a.x + t, a.y + t}, ib{b.x - t, b.y + t}, id{d.x - t, d.y - t}, ie{e.x + t, e.y - t};
    auto strip = [&](Vector2 p, Vector2 q, Vector2 qi, Vector2 pi) {
      shapes_.Triangle(p, solid, q, solid, qi, clear);
      shapes_.Triangle(p, solid, qi, clear, pi, clear);
    };
    strip(a, b, ib, ia);
    strip(b, d, id, ib);
    strip(d, e, ie, id);
    strip(e, a, ia, ie);
  }

  // Eight dots round a circle, the brightest one going round once a second.
  void PaintSpinner(const SDL_FRect& box, SDL_Color colour) {
    const Vector2 centre{box.x + 0.5f * box.w, box.y + 0.5f * box.h};
    const float r = 0.38f * std::min(box.w, box.h);
    const float dot = 0.11f * std::min(box.w, box.h);
    constexpr int kDots = 8;
    const int lead = static_cast<int>(std::floor(seconds_ * kDots)) % kDots;
    for (int i = 0; i < kDots; ++i) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDots;
      const int behind = (lead - i + kDots) % kDots;
      const Uint8 alpha = static_cast<Uint8>((255 - behind * 28) * colour.a / 255);
      const SDL_Color c = colour.r == 255 && colour.g == 255 && colour.b == 255 ? SDL_Color{230, 240, 255, alpha}
                                                                                  : SDL_Color{colour.r, colour.g, colour.b, alpha};
      shapes_.Ellipse({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, dot, dot, c, 10);
    }
  }

  void PaintCheck(const SDL_FRect& box, SDL_Color c) {
    const float s = std::min(box.w, box.h);
    const Vector2 m{box.x + 0.5f * box.w, box.y + 0.5f * box.h};
    const float w = std::max(2.0f, 0.12f * s);
    const Vector2 a{m.x - 0.28f * s, m.y + 0.02f * s}, b{m.x - 0.08f * s, m.y + 0.22f * s},
        d{m.x + 0.3f * s, m.y - 0.22f * s};
    shapes_.Line(a, b, w, c);
    shapes_.Line(b, d, w, c);
  }

  void PaintCross(const SDL_FRect& box, SDL_Color c) {
    const float s = std::min(box.w, box.h);
    const Vector2 m{box.x + 0.5f * box.w, box.y + 0.5f * box.h};
    const float w = std::max(2.0f, 0.12f * s);
    const float h = 0.22f * s;
    shapes_.Line({m.x - h, m.y - h}, {m.x + h, m.y + h}, w, c);
    shapes_.Line({m.x - h, m.y + h}, {m.x + h, m.y - h}, w, c);
  }

  void PaintMark(const std::string& mark, const Node& node) {
    const SDL_FRect& box = node.box;
    if (box.w <= 2.0f || box.h <= 2.0f) return;
    const SDL_Color c = SdlUiRenderer::kMark;
    const float s = std::min(box.w, box.h);
    const Vector2 m{box.x + 0.5f * box.w, box.y + 0.5f * box.h};
    const float w = std::max(2.0f, 0.12f * s);
    if (mark == "cross") {
      PaintCross(box, c);
    } else if (mark == "check") {
      PaintCheck(box, c);
    } else if (mark == "left" || mark == "right") {
      const float d = mark == "left" ? -1.0f : 1.0f;
      shapes_.Triangle({m.x + d * 0.22f * s, m.y}, {m.x - d * 0.14f * s, m.y - 0.24f * s},
                       {m.x - d * 0.14f * s, m.y + 0.24f * s}, c);
    } else if (mark == "plus" || mark == "minus") {
      shapes_.Line({m.x - 0.24f * s, m.y}, {m.x + 0.24f * s, m.y}, w, c);
      if (mark == "plus") shapes_.Line({m.x, m.y - 0.24f * s}, {m.x, m.y + 0.24f * s}, w, c);
    } else if (mark == "slot") {
      PaintSlotMachine(m, s, w, c);
    } else if (mark == "gear" || mark == "wheel" || mark == "home" || mark == "card" || mark == "transfer" ||
               mark == "chart" || mark == "fish") {
      PaintOpener(mark, m, s, w, c);
    } else {
      for (int i = -1; i <= 1; ++i) {
        const float y = m.y + static_cast<float>(i) * 0.18f * s;
        shapes_.Line({m.x - 0.24f * s, y}, {m.x + 0.24f * s, y}, 0.8f * w, c);
      }
    }
  }

  // A slot machine: a cabinet with three reels showing a seven each and a lever on its right.
  void PaintSlotMachine(Vector2 m, float s, float w, SDL_Color c) {
    const float line = std::max(1.5f, 0.6f * w);
    const SDL_FRect cabinet{m.x - 0.34f * s, m.y - 0.23f * s, 0.58f * s, 0.46f * s};
    shapes_.Outline(cabinet, line, c);
    const float reel = cabinet.w / 3.0f;
    for (int i = 1; i < 3; ++i) {
      const float x = cabinet.x + reel * static_cast<float>(i);
      shapes_.Line({x, cabinet.y}, {x, cabinet.y + cabinet.h}, 0.6f * line, c);
    }
    for (int i = 0; i < 3; ++i) {
      const float left = cabinet.x + reel * (static_cast<float>(i) + 0.25f);
      const float right = cabinet.x + reel * (static_cast<float>(i) + 0.75f);
      const float top = cabinet.y + 0.28f * cabinet.h;
      const float bottom = cabinet.y + 0.74f * cabinet.h;
      shapes_.Line({left, top}, {right, top}, line, c);
      shapes_.Line({right, top}, {left + 0.2f * (right - left), bottom}, line, c);
    }
    const float lever = cabinet.x + cabinet.w + 0.08f * s;
    shapes_.Line({cabinet.x + cabinet.w, m.y + 0.08f * s}, {lever, m.y + 0.08f * s}, line, c);
    shapes_.Line({lever, m.y + 0.08f * s}, {lever, m.y - 0.22f * s}, line, c);
    shapes_.Ellipse({lever, m.y - 0.24f * s}, 0.05f * s, 0.05f * s, c);
  }

  // The marks of the openers: a gear, a wheel with spokes, a house, a bank card, two arrows the
  // opposite way, a bar chart, a fish. Holes are painted in the button's own colour.
  void PaintOpener(const std::string& mark, Vector2 m, float s, float w, SDL_Color c) {
    constexpr float kPi = 3.14159265f;
    const SDL_Color hole = SdlUiRenderer::kButtonBottom;
    const float line = std::max(1.5f, 0.6f * w);
    if (mark == "gear") {
      shapes_.Arc(m, 0.10f * s, 0.20f * s, 0.0f, 2.0f * kPi, c, 16);
      for (int i = 0; i < 8; ++i) {
        const float a = kPi * static_cast<float>(i) / 4.0f;
        const Vector2 d{std::cos(a), std::sin(a)};
        shapes_.Line({m.x + 0.17f * s * d.x, m.y + 0.17f * s * d.y}, {m.x + 0.28f * s * d.x, m.y + 0.28f * s * d.y},
                     0.10f * s, c);
      }
    } else if (mark == "wheel") {
      shapes_.Arc(m, 0.22f * s, 0.22f * s + line, 0.0f, 2.0f * kPi, c, 24);
      for (int i = 0; i < 4; ++i) {
        const float a = kPi * static_cast<float>(i) / 4.0f;
        const Vector2 d{0.22f * s * std::cos(a), 0.22f * s * std::sin(a)};
        shapes_.Line({m.x - d.x, m.y - d.y}, {m.x + d.x, m.y + d.y}, 0.7f * line, c);
      }
      shapes_.Ellipse(m, 0.05f * s, 0.05f * s, c);
      shapes_.Triangle({m.x - 0.06f * s, m.y - 0.34f * s}, {m.x + 0.06f * s, m.y - 0.34f * s}, {m.x, m.y - 0.22f * s}, c);
    } else if (mark == "home") {
      shapes_.Triangle({m.x - 0.28f * s, m.y - 0.02f * s}, {m.x + 0.28f * s, m.y - 0.02f * s}, {m.x, m.y - 0.28f * s}, c);
      shapes_.Rect({m.x - 0.18f * s, m.y - 0.03f * s, 0.36f * s, 0.28f * s}, c);
      shapes_.Rect({m.x - 0.05f * s, m.y + 0.09f * s, 0.10f * s, 0.16f * s}, hole);
    } else if (mark == "card") {
      const SDL_FRect card{m.x - 0.28f * s, m.y - 0.18f * s, 0.56f * s, 0.36f * s};
      shapes_.Rect(card, c);
      shapes_.Rect({card.x, card.y + 0.08f * s, card.w, 0.08f * s}, hole);
      shapes_.Rect({card.x + 0.06f * s, card.y + 0.23f * s, 0.16f * s, 0.05f * s}, hole);
    } else if (mark == "transfer") {
      for (int i = 0; i < 2; ++i) {
        const float y = m.y + (i == 0 ? -0.11f : 0.11f) * s;
        const float d = i == 0 ? 1.0f : -1.0f;
        shapes_.Line({m.x - d * 0.26f * s, y}, {m.x + d * 0.10f * s, y}, line, c);
        shapes_.Triangle({m.x + d * 0.28f * s, y}, {m.x + d * 0.08f * s, y - 0.09f * s}, {m.x + d * 0.08f * s, y + 0.09f * s},
                         c);
      }
    } else if (mark == "chart") {
      const float base = m.y + 0.24f * s;
      const float heights[] = {0.22f, 0.40f, 0.30f};
      for (int i = 0; i < 3; ++i) {
        const float x = m.x + (static_cast<float>(i) - 1.0f) * 0.16f * s - 0.05f * s;
        shapes_.Rect({x, base - heights[i] * s, 0.10f * s, heights[i] * s}, c);
      }
      shapes_.Line({m.x - 0.28f * s, base + 0.5f * line}, {m.x + 0.28f * s, base + 0.5f * line}, line, c);
    } else {  // fish
      shapes_.Ellipse({m.x - 0.04f * s, m.y}, 0.20f * s, 0.12f * s, c);
      shapes_.Triangle({m.x + 0.12f * s, m.y}, {m.x + 0.30f * s, m.y - 0.12f * s}, {m.x + 0.30f * s, m.y + 0.12f * s}, c);
      shapes_.Ellipse({m.x - 0.14f * s, m.y - 0.02f * s}, 0.025f * s, 0.025f * s, hole);
    }
  }

  static SDL_Color Ink(SDL_Color c, bool darkBehind) {
    if (darkBehind && Luminance(c) < 0.4f) return {SdlUiRenderer::kPaleInk.r, SdlUiRenderer::kPaleInk.g,
                                                    SdlUiRenderer::kPaleInk.b, c.a};
    return c;
  }

  void Copy(const SdlText::Texture& t, const SDL_FRect& box, int column, int row, SDL_Color colour) {
    const float x = box.x + (box.w - static_cast<float>(t.width)) * 0.5f * static_cast<float>(column);
    const float y = box.y + (box.h - static_cast<float>(t.height)) * 0.5f * static_cast<float>(row);
    text_.Copy(t, Direct(), std::round(x), std::round(y), colour.a, clip_);
  }

  // The pixels a truncated text's lines may take: truncateHeight in the rectangle's own units, at
  // the scale the rectangle is drawn at.
  static float TruncateRoom(const Text& t, const Node& node) {
    const RectTransform* rect = t.gameObject().GetComponent<RectTransform>();
    if (!(t.truncateHeight > 0.0f) || !rect || !(rect->height > 0.0f)) return node.box.h;
    return node.box.h * t.truncateHeight / rect->height;
  }

  // The longest start of `text`, cut at a character and followed by "…", whose wrapped lines fit
  // `room` pixels; the ellipsis alone when nothing fits. Found by halving, each length a picture.
  const SdlText::Texture* Truncated(const std::string& text, int size, SDL_Color ink, int wrap, int column, float room) {
    std::vector<std::size_t> starts;  // the byte where each character begins
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    const auto cut = [&](std::size_t characters) {
      const std::size_t bytes = characters < starts.size() ? starts[characters] : text.size();
      std::string shown = text.substr(0, bytes);
      while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\n')) shown.pop_back();
      return text_.Get(shown + "…", size, ink, wrap, column, Direct());
    };
    std::size_t fits = 0;
    std::size_t over = starts.size();
    while (fits + 1 < over) {
      const std::size_t mid = fits + (over - fits) / 2;
      const SdlText::Texture* t = cut(mid);
      if (t && static_cast<float>(t->height) <= room) fits = mid;
      else over = mid;
    }
    return cut(fits);
  }

  void PaintText(const Text& t, const Node& node) {
    const std::vector<Text::Run> runs = t.Runs();
    if (runs.empty()) return;
    const int column = static_cast<int>(t.alignment) % 3;
    const int row = static_cast<int>(t.alignment) / 3;
    const float scaled = static_cast<float>(t.fontSize) * node.scale * node.textScale;
    if (!std::isfinite(scaled) || scaled > 4096.0f) return;
    const int pixels = static_cast<int>(std::lround(scaled));
    if (pixels <= 0) return;
    FlushShapes();
    bool one_colour = true;
    for (const Text::Run& run : runs) one_colour = one_colour && run.color == runs.front().color;
    if (one_colour) {
      std::string all;
      for (const Text::Run& run : runs) all += run.text;
      const SDL_Color colour = Ink(ToSdl(runs.front().color), node.darkBehind);
      if (colour.a == 0 || all.empty()) return;
      const int wrap = std::max(1, static_cast<int>(std::floor(node.box.w)));
      // Lines that do not fit the rectangle's height spread above and below it while the
      // enclosing element has room for them; past that the text is written smaller, down to two
      // thirds of its size.
      const bool truncate = t.verticalOverflow == Text::VerticalOverflow::Truncate;
      const float room = truncate ? TruncateRoom(t, node) : std::max(node.box.h * 1.1f, 0.8f * node.parent.h);
      const SdlText::Texture* texture = nullptr;
      int size = pixels;
      for (int step = 0; step < 4; ++step) {
        size = std::max(SdlText::kMinPixelSize, static_cast<int>(std::lround(pixels * (1.0f - 0.11f * step))));
        texture = text_.Get(all, size, {colour.r, colour.g, colour.b, 255}, wrap, column, Direct());
        if (!texture || static_cast<float>(texture->height) <= room) break;
      }
      if (texture && truncate && static_cast<float>(texture->height) > room) {
        texture = Truncated(all, size, {colour.r, colour.g, colour.b, 255}, wrap, column, room);
      }
      if (texture) Copy(*texture, node.box, column, row, colour);
      return;
    }
    // Several colours: the runs laid out word by word, lines broken at "\n", at spaces to fit the
    // rectangle's width, and inside a word wider than a whole line; what the lines take beyond the
    // rectangle is left to the clip.
    TTF_Font* font = text_.Font(pixels);
    if (!font) return;
    const float wrap = std::max(1.0f, std::floor(node.box.w));
    struct Piece {
      const SdlText::Texture* texture;
      SDL_Color color;
      float x;
      int line;
    };
    std::vector<Piece> pieces;
    std::vector<float> widths{0.0f};
    float x = 0.0f;
    auto measure = [font](std::string_view s) {
      int w = 0, h = 0;
      const std::string str(s);
      if (TTF_SizeUTF8(font, str.c_str(), &w, &h) != 0) return 0.0f;
      return static_cast<float>(w);
    };
    auto newLine = [&] {
      widths.push_back(0.0f);
      x = 0.0f;
    };
    auto place = [&](std::string_view s, SDL_Color c) {
      if (s.empty()) return;
      const SdlText::Texture* t = text_.Get(s, pixels, {c.r, c.g, c.b, 255}, 0, 0, Direct());
      if (!t) return;
      pieces.push_back({t, c, x, static_cast<int>(widths.size()) - 1});
      x += static_cast<float>(t->width);
      widths.back() = x;
    };
    for (const Text::Run& run : runs) {
      const SDL_Color colour = Ink(ToSdl(run.color), node.darkBehind);
      const std::string_view all = run.text;
      std::size_t pos = 0;
      while (pos < all.size()) {
        if (all[pos] == '\n') {
          newLine();
          ++pos;
          continue;
        }
        const std::size_t wordEnd = std::min(all.find_first_of(" \n", pos), all.size());
        std::size_t end = wordEnd;
        while (end < all.size() && all[end] == ' ') ++end;
        std::string_view word = all.substr(pos, wordEnd - pos);
        const std::string_view spaces = all.substr(wordEnd, end - wordEnd);
        pos = end;
        float width = measure(word);
        if (x > 0.0f && x + width > wrap) newLine();
        // A word wider than a line: as many whole characters as fit, line after line.
        while (width > wrap - x && !word.empty()) {
          std::size_t cut = 0;
          for (std::size_t next = 1; next <= word.size(); ++next) {
            if (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) continue;
            if (measure(word.substr(0, next)) > wrap - x) break;
            cut = next;
          }
          if (cut == 0) {  // not even one character fits what is left of the line
            if (x > 0.0f) {
              newLine();
              continue;
            }
            cut = 1;
            while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
          }
          place(word.substr(0, cut), colour);
          word.remove_prefix(cut);
          newLine();
          width = measure(word);
        }
        place(std::string(word) + std::string(spaces), colour);
      }
    }
    // A line break at the very end ends the last line; it starts no empty one below it.
    if (widths.size() > 1 && (pieces.empty() || pieces.back().line + 1 < static_cast<int>(widths.size()))) {
      widths.pop_back();
    }
    const float skip = static_cast<float>(std::max(1, TTF_FontLineSkip(font)));
    const float blockW = *std::max_element(widths.begin(), widths.end());
    const float blockH = skip * static_cast<float>(widths.size());
    const float left = node.box.x + (node.box.w - blockW) * 0.5f * static_cast<float>(column);
    const float top = node.box.y + (node.box.h - blockH) * 0.5f * static_cast<float>(row);
    for (const Piece& p : pieces) {
      const float indent = (blockW - widths[static_cast<std::size_t>(p.line)]) * 0.5f * static_cast<float>(column);
      Copy(*p.texture,
           {left + indent + p.x, top + skip * static_cast<float>(p.line), static_cast<float>(p.texture->width), skip},
           0, 1, p.color);
    }
  }

  void PaintField(const InputField& field, const Node& node) {
    const bool focused = field.isFocused();
    const float pad = 8.0f * node.scale;
    if (focused) shapes_.Outline(node.box, std::max(2.0f, 2.0f * node.scale), {255, 200, 64, 255});
    FlushShapes();
    const SDL_FRect inner{node.box.x + pad, node.box.y, std::max(1.0f, node.box.w - 2.0f * pad), node.box.h};
    const SDL_Color ink = field.showingPlaceholder() ? SDL_Color{118, 124, 138, 255} : SDL_Color{16, 20, 34, 255};
    const int pixels = std::max(SdlText::kMinPixelSize, static_cast<int>(std::lround(18.0f * node.scale)));
    float end = inner.x;
    float height = static_cast<float>(pixels);
    if (!field.displayText().empty() && !(focused && field.showingPlaceholder())) {
      if (const SdlText::Texture* t = text_.Get(field.displayText(), pixels, ink, 0, 0, Direct())) {
        // A text longer than the field shows its end, where the typing goes on: its part from
        // `over` on, copied at the field's left.
        const int over = static_cast<int>(std::max(0.0f, static_cast<float>(t->width) - inner.w));
        const int left = static_cast<int>(inner.x);
        const int top = static_cast<int>(std::round(inner.y + 0.5f * (inner.h - static_cast<float>(t->height))));
        SDL_Rect shown{left, top, t->width - over, t->height};
        if (clip_ && !SDL_IntersectRect(&shown, clip_, &shown)) shown.w = shown.h = 0;
        if (shown.w > 0 && shown.h > 0) {
          text_.Copy(*t, Direct(), static_cast<float>(left - over), static_cast<float>(top), 255, &shown);
        }
        if (!field.showingPlaceholder()) end = inner.x + static_cast<float>(t->width - over);
        height = static_cast<float>(t->height);
      }
    }
    // The caret blinks twice a second while the field has the focus.
    if (focused && std::fmod(seconds_, 1.0) < 0.5) {
      const float h = 0.8f * height;
      shapes_.Rect({end + 1.0f, inner.y + 0.5f * (inner.h - h), std::max(2.0f, 1.5f * node.scale), h},
                   {16, 20, 34, 255});
    }
  }

  static constexpr SDL_Color kPanelBorderLight{180, 210, 250, 255};
  static constexpr SDL_Color kButtonBorderColour{220, 236, 255, 255};

  SDL_Renderer* renderer_;
  Engine& engine_;
  SdlText& text_;
  const SdlUiRenderer::Options& options_;
  SdlShapes shapes_;
  // Where the pictures of shapes are kept; null while drawing a clipped element.
  SdlShapeCache* cache_ = nullptr;
  // The clip of the element being drawn, null when it has none.
  const SDL_Rect* clip_ = nullptr;
  // The gathered triangles being turned into a picture (Settle).
  std::vector<SDL_Vertex> pending_;
  float screen_w_ = 0.0f;
  float screen_h_ = 0.0f;
  double seconds_ = 0.0;
  std::vector<Node> nodes_;
  std::vector<std::size_t> opaque_;  // the indices of the opaque nodes, in order
  SdlUiRenderer::Stats stats_;
};

}  // namespace

SdlUiRenderer::Stats SdlUiRenderer::Draw(SDL_Renderer* renderer, Engine& engine, SdlText& text) {
  return Draw(renderer, engine, text, Options{});
}

SdlUiRenderer::Stats SdlUiRenderer::Draw(SDL_Renderer* renderer, Engine& engine, SdlText& text, const Options& options) {
  Painter painter(renderer, engine, text, options);
  return painter.Run();
}

}  // namespace engine::sdl
