#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/color.h"
#include "engine/vector.h"

namespace engine {
class Camera;
class Component;
class Engine;
class GameObject;
class ParticleSystem;
class Resources;
class SpriteRenderer;
struct FigurePart;
struct SpriteFigure;
class TextMesh;
}  // namespace engine

namespace engine::sdl {

class SdlShapeCache;
class SdlShapes;
class SdlText;
class SdlDirectDraw;

// What a sprite's placeholder looks like, by its figure (SpriteFigure).
enum class PlaceholderShape { Fish, Bullet, Net, Cannon, Digit, Coin, Plaque, Plain, Background };

// One record to draw in a frame: which kind, its sorting order and the component that holds it.
struct DrawItem {
  enum class Kind { Sprite, Text, Particles };
  Kind kind = Kind::Sprite;
  int sortingOrder = 0;
  const Component* component = nullptr;
};

// Draws the scene's records with an SDL renderer: the sea as the background, then every enabled
// sprite renderer, text mesh and particle system of the active objects (the active scene's, then
// the kept objects'), by sortingOrder and, for equal orders, in scene order.
//
// A sprite whose image file exists under the assets folder (its path + ".png") is drawn as that
// image on the object's rotated, scaled rectangle (mirrored for a negative scale), tinted by its
// colour, as two textured triangles (no per-frame software rotation). Without art it is drawn as
// its figure (Resources::FindFigure), which the game registers per sprite or folder: a
// placeholder shape on the same rectangle, filled with its colour, or with the figure's colour
// when the colour is white. Fish are silhouettes with a body, a forked tail, a fin and an eye; the
// sea's backdrop is a vertical gradient of the figure's two colours, tinted by its colour, with
// bubbles rising over it; an opaque upright sea covers the whole view wherever it stands (its
// rows reach across it, its surface's colour fills above it and its floor's below). A figure's label is written on it (a digit's fills its plate), its
// debug label in its place with debug labels on. A plaque is a rounded plate of its own size (no
// scale applies), drawn while its parent's text mesh shows a text. A sprite without a figure is a
// plain rectangle in a colour of its name's own. Text meshes use the font of SdlText. A particle
// system that plays is a spray of dots, as many as it has emitted (at most kMaxDots). Opaque
// shapes are drawn without blending. The turnable placeholders and the bubbles are copied from
// pictures in an SdlShapeCache, placed on whole pixels; the sea's gradient is one picture per hue
// and size, copied unscaled (on the software renderer an opaque sea is its rows filled straight
// on the window's surface).
//
// A wheel of labelled sectors is drawn once into a picture per pixel size and copied turned, as
// two textured triangles; a pointer, a tile and a drawing (its parts: ellipses, rings, triangles
// and four-sided shapes, each in its colour times the sprite's) are drawn as shapes. Sprites that belong with an
// interface element are left out of Draw; the interface drawing asks for them
// (DrawInterfaceSprite).
//
// Adding a kind of record takes a Kind, a case in CollectDrawList and a Draw function.
class SdlRenderer {
 public:
  static constexpr SDL_Color kSeaColor{16, 72, 120, 255};
  // The ink of the labels written on placeholders.
  static constexpr SDL_Color kLabelColor{12, 18, 30, 255};
  // Pixel sizes are relative to this screen height: a bigger window draws bigger texts.
  static constexpr float kReferenceHeight = 560.0f;
  static constexpr int kMaxDots = 48;
  static constexpr int kBubbles = 14;
  // Steps of a full turn in which cached shapes are drawn (under 3 degrees each).
  static constexpr int kTurns = 128;
  // The whole pixels a cached shape's side of `length` pixels is drawn at. The length is taken to
  // a 64th of a pixel first: a side a whole and a half pixels long (as fish often are) comes out
  // of a turned frame a hair above or below that at different turns, and would otherwise round
  // both ways, a second picture for every turn.
  static int PictureSide(float length);

  // `text` may have no font; `renderer` must outlive this object.
  // The direct draws on the software renderer's surface run on `drawWorkers` threads besides the
  // caller's (SdlDirectDraw).
  SdlRenderer(SDL_Renderer* renderer, const Resources& resources, SdlText& text, int drawWorkers = 0);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The records to draw, in drawing order. Sprites that belong with an interface element are not
  // among them: they go to *withInterface (by sortingOrder) when it is given.
  static std::vector<DrawItem> CollectDrawList(Engine& engine,
                                               std::vector<const SpriteRenderer*>* withInterface = nullptr);
  // The same into `items` (cleared first), which keeps its room from frame to frame.
  static void CollectDrawList(Engine& engine, std::vector<DrawItem>& items,
                              std::vector<const SpriteRenderer*>* withInterface);
  // A sprite's look comes from its figure (Resources::FindFigure), which the game gives: its
  // placeholder's shape (a plain rectangle without a figure, or for a figure drawn as itself)...
  static PlaceholderShape ShapeFor(const SpriteFigure* figure);
  // ... the placeholder's fill for a sprite drawn with a white colour (the sea's colour for a
  // background, a colour from the sprite's name without a figure) ...
  static SDL_Color PlaceholderColor(std::string_view sprite, const SpriteFigure* figure);
  // ... the label written on it ("" for none; `debug`: with the debug labels on) ...
  static std::string LabelFor(const SpriteFigure* figure, bool debug);
  // ... and for a background, the sea's colours at the top and at the bottom.
  static std::pair<SDL_Color, SDL_Color> SeaGradient(const SpriteFigure* figure);
  // The same for a sprite by its path, with the figures of `resources`.
  static PlaceholderShape ShapeFor(const Resources& resources, std::string_view sprite);
  static SDL_Color PlaceholderColor(const Resources& resources, std::string_view sprite);
  // The colour a placeholder is filled with: `color` itself unless it is white (then the
  // placeholder's fill), with `color`'s alpha.
  static SDL_Color FillColor(const Resources& resources, std::string_view sprite, Color color);
  static std::string LabelFor(const Resources& resources, std::string_view sprite, bool debug = false);
  static std::pair<SDL_Color, SDL_Color> SeaGradient(const Resources& resources, std::string_view sprite);
  // The fill of sector `index` of a wheel of `count` sectors: neighbours far apart in hue and
  // alternately lighter and darker, so that every sector of a wheel of 24 has a colour of its own.
  static SDL_Color SectorColor(int index, int count);
  // Fills `rect`, cut to whole pixels as SDL's software renderer cuts a filled rectangle, with
  // `colour` through `direct` (with its other draws, needing no flush): replaced at full alpha,
  // SDL's blended fill below. False, with nothing drawn, where `direct` is not available.
  static bool FillRect(SdlDirectDraw& direct, const SDL_FRect& rect, SDL_Color colour);

  // The figures' debug labels written in place of their labels (the --debug look).
  void SetDebugLabels(bool on) { debug_labels_ = on; }
  // The pictures of shapes drawn once (the interface's panels use it too).
  SdlShapeCache& shapeCache() { return *cache_; }
  // Draws the direct draws recorded so far, before the renderer draws over them.
  void FlushDirect();
  // Starts the drawing workers on the direct draws recorded so far, while the caller goes on
  // (SdlDirectDraw::Launch).
  void LaunchDirect();
  // The texture of a sprite's image file, nullptr without one (loaded once, kept).
  SDL_Texture* ImageFor(const std::string& sprite);

  // Clears to the sea and draws every record of the engine's scenes for its main camera. Without
  // `flush` the direct draws recorded last are left for what is drawn next on the surface, which
  // flushes them first (as the interface does, and the clear of the next Draw).
  void Draw(Engine& engine, bool flush = true);
  // The sprites of the last Draw that belong with an interface element, by sortingOrder.
  const std::vector<const SpriteRenderer*>& interfaceSprites() const { return interface_sprites_; }
  // Draws one of them now, with the view of the last Draw (the interface calls it after drawing
  // the sprite's element).
  void DrawInterfaceSprite(const SpriteRenderer& sprite);

  // What the last Draw drew.
  struct Stats {
    int sprites = 0;
    int images = 0;
    int texts = 0;
    int particleSystems = 0;
    int culled = 0;
    int backgrounds = 0;
    int triangles = 0;
    // Labels written on placeholders, digits' plates left out.
    int names = 0;
    // Sprites drawn as their figure.
    int figures = 0;
  };
  const Stats& lastStats() const { return stats_; }

 private:
  // World to SDL pixels (origin top-left, y down) for the frame's camera.
  struct View {
    Vector2 origin;
    Vector2 perX;
    Vector2 perY;
    float width = 0.0f;
    float height = 0.0f;
    float textScale = 1.0f;
    Vector2 ToPixels(float x, float y) const {
      return {origin.x + perX.x * x + perY.x * y, origin.y + perX.y * x + perY.y * y};
    }
  };
  // An object's rectangle as a map from its sprite's unit square (-0.5 to 0.5 on each axis) to pixels.
  struct Frame {
    Vector2 centre;
    Vector2 u;
    Vector2 v;
    Vector2 At(float a, float b) const { return {centre.x + u.x * a + v.x * b, centre.y + u.y * a + v.y * b}; }
  };

  // What a sprite's look takes from its name alone, worked out once per name.
  struct Look {
    std::string sprite;
    PlaceholderShape shape = PlaceholderShape::Plain;
    // The image is looked for when the sprite is first drawn on the screen.
    bool imageLooked = false;
    SDL_Texture* image = nullptr;
    const SpriteFigure* figure = nullptr;
    // Whether the figure is drawn as itself (a wheel, a pointer, a tile), not as a placeholder.
    bool drawnFigure = false;
    SDL_Color placeholder{};
    // The sea's colours, for a background.
    std::pair<SDL_Color, SDL_Color> sea{};
    std::string label;
    std::string debugLabel;
  };
  // What is kept about one sprite renderer, found by its address (only compared, never
  // followed): its look while its sprite has the look's name, and the pixel sizes (width << 32 |
  // height) DrawCached drew it at in the last two Draws that drew it that way.
  struct Seen {
    static constexpr std::int64_t kNever = -2;
    Look* look = nullptr;
    std::int64_t drawn = kNever;
    std::uint64_t sides = 0;
    std::int64_t sidesDrawn = kNever;
    std::uint64_t sidesBefore = 0;
    std::int64_t sidesBeforeDrawn = kNever;
  };
  // Looks kept at most: a name past them starts the looks afresh.
  static constexpr std::size_t kMaxLooks = 4096;

  // The record of `sprite` with its look for its name now, in one lookup. Valid until the next
  // call.
  Seen& SeenFor(const SpriteRenderer& sprite);
  // Makes the table of records `slots` long (a power of two), keeping those drawn in this Draw
  // or the last one.
  void RebuildSeen(std::size_t slots);
  Look& LookFor(const std::string& sprite);
  // Works out the look of `look.sprite` from its figure.
  void FillLook(Look& look) const;
  SDL_Texture* ImageOf(Look& look);

  void DrawSprite(const SpriteRenderer& sprite);
  void DrawText(const TextMesh& text);
  void DrawParticles(const ParticleSystem& particles);

  // Clears to the sea unless the frame's first record already covered the whole view.
  void ClearIfPending();
  bool FrameOf(const GameObject& object, Vector2 size, Frame& frame) const;
  bool OnScreen(const Frame& frame) const;
  void DrawImage(SDL_Texture* image, const Frame& frame, Color tint);
  // `owner` (the record of the sprite drawn, or nullptr) tells DrawCached whether the shape
  // changes size.
  void DrawPlaceholder(PlaceholderShape shape, const Frame& frame, SDL_Color fill, Seen* owner = nullptr);
  void DrawBackground(const Look& look, const Frame& frame, Color tint);
  void DrawBubbles(const Frame& sea, double seconds);
  void DrawLabel(const std::string& label, const Frame& frame, PlaceholderShape shape, Uint8 alpha);
  void DrawFigure(const SpriteFigure& figure, const Look& look, const Frame& frame, Color tint);
  // The picture of a wheel figure `side` pixels across, drawn once per sprite and size.
  SDL_Texture* WheelPicture(const SpriteFigure& figure, const std::string& sprite, int side);
  // Draws a placeholder from its picture in the shape cache, made once per colour, size in whole
  // pixels and turn (in kTurns steps); false where the shape is drawn directly instead. An opaque
  // shape of an `owner` whose size in pixels differs from its last frame's (a dying fish that
  // shrinks a little every frame) is not kept in the cache, where a picture of a size seen once
  // would push out pictures still in use: it is copied from a picture painted for that frame alone
  // (SdlShapeCache::DrawOnce) or, where pictures are not copied straight, drawn from its shapes at
  // the picture's place, with the same pixels.
  bool DrawCached(PlaceholderShape shape, const Frame& frame, SDL_Color fill, Seen* owner);
  struct Gradient {
    std::uint32_t key = 0;
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
    // Each row's pixel in `format` (the direct draws' surface's), for filling the rows directly.
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    std::vector<std::uint32_t> rows;
  };
  // The gradient picture of a sea at a pixel size, made once per hue and size; nullptr for a size
  // out of range. Valid until the next call.
  const Gradient* GradientFor(std::pair<SDL_Color, SDL_Color> colours, int width, int height);
  // The shapes of the turnable placeholders (fish, bullet, net, cannon, coin) on `frame`.
  static void PaintShape(SdlShapes& shapes, PlaceholderShape shape, const Frame& frame, SDL_Color fill);
  // One part of a drawing figure on `frame`, its colour times `tint`.
  static void PaintPart(SdlShapes& shapes, const Frame& frame, const FigurePart& part, Color tint);
  static void AddEllipse(SdlShapes& shapes, const Frame& frame, float cx, float cy, float rx, float ry,
                         SDL_Color color, int segments);
  static void AddQuad(SdlShapes& shapes, const Frame& frame, float u0, float v0, float u1, float v1, SDL_Color color);

  SDL_Renderer* renderer_;
  const Resources& resources_;
  SdlText& text_;
  std::unique_ptr<SdlShapes> shapes_;
  std::unique_ptr<SdlShapeCache> cache_;
  View view_;
  std::vector<SDL_Vertex> vertices_;
  std::map<std::string, SDL_Texture*, std::less<>> images_;
  std::vector<Gradient> gradients_;
  struct FigurePicture {
    std::string sprite;
    int side = 0;
    SDL_Texture* texture = nullptr;
  };
  std::vector<FigurePicture> figure_pictures_;
  std::vector<const SpriteRenderer*> interface_sprites_;
  std::vector<DrawItem> items_;
  // Looks by sprite name (their addresses stay put while they are kept).
  std::unordered_map<std::string, Look> looks_;
  std::uint64_t figures_version_ = 0;
  // The records by address, in an open table at most half full (each probe reads one slot).
  struct SeenSlot {
    const SpriteRenderer* key = nullptr;
    Seen seen;
  };
  std::vector<SeenSlot> seen_;
  std::size_t seen_count_ = 0;
  // Draws so far: the number of the one under way.
  std::int64_t draws_ = 0;
  bool debug_labels_ = false;
  bool clear_pending_ = false;
  double seconds_ = 0.0;
  Stats stats_;
};

}  // namespace engine::sdl
