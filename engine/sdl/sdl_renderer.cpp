/*
 * Draws a scene through SDL: it collects the visible components, sorts them and paints them in
 * order as images, figures, placeholder shapes, text or dots. Draw first derives the
 * world-to-pixel map in view_, which the other drawing methods read, so it must run before
 * DrawInterfaceSprite. Pixels travel by three routes: triangles batched in shapes_, draws recorded
 * by the cache's direct drawer, and plain SDL renderer calls. Because these share one target, a
 * route is flushed before another draws over it. What a sprite name looks like is kept in looks_,
 * and what each sprite did in recent frames in seen_.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_components.h"
#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_shape_cache.h"
#include "engine/sdl/sdl_shapes.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sprite_figure.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "engine/time.h"

namespace engine::sdl {

namespace {

// The cache's kind for a bubble (the placeholder shapes use their own number).
constexpr std::uint32_t kBubbleKey = 0x42424c42u;
// Label height in pixels at a text scale of 1; DrawLabel multiplies it by the view's scale.
constexpr float kLabelPixels = 11.0f;

// Maps 0..1 to 0..255, rounding to the nearest: 0.5 gives 127.5 and so 128. Values outside the
// range stop at the ends, which keeps the cast to a byte defined.
Uint8 ToByte(float unit) {
  if (!(unit > 0.0f)) return 0;  // also NaN
  if (unit >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(unit * 255.0f));
}

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

SDL_Color FromHsv(float hueDegrees, float s, float v) { return ToSdl(Color::FromHsv(hueDegrees, s, v)); }

// Scales the brightness and leaves the alpha alone. A factor above 1 lightens and stops at 255:
// 100 at 1.6 becomes 160, while 200 would be 320 and becomes 255.
SDL_Color Shade(SDL_Color c, float factor) {
  return {ToByte(c.r / 255.0f * factor), ToByte(c.g / 255.0f * factor), ToByte(c.b / 255.0f * factor), c.a};
}

SDL_Color WithAlpha(SDL_Color c, float alpha) { return {c.r, c.g, c.b, ToByte(c.a / 255.0f * alpha)}; }

// `color` itself, or where it is white, `placeholder` with `color`'s alpha.
SDL_Color FillWith(SDL_Color placeholder, Color color) {
  // The alpha is set to 1 before comparing, so a half faded white still counts as white and takes
  // the placeholder's colour.
  const Color opaque{color.r, color.g, color.b, 1.0f};
  if (opaque == Color::White()) return WithAlpha(placeholder, color.a);
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A text size in whole pixels, kept where a conversion to int is defined.
int PixelSize(float pixels) {
  // Written as a negated test so that NaN gives 0 as well.
  if (!(pixels > 0.0f)) return 0;
  return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(SdlText::kMaxPixelSize))));
}

// A stable colour for a name nobody gave a colour to.
float HueOf(std::string_view name) { return static_cast<float>(std::hash<std::string_view>{}(name) % 360); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Resources& resources, SdlText& text, int drawWorkers)
    : renderer_(renderer),
      resources_(resources),
      text_(text),
      shapes_(std::make_unique<SdlShapes>(renderer)),
      cache_(std::make_unique<SdlShapeCache>(renderer, drawWorkers)) {
  // Shapes, cached pictures, fills and text then go through one direct drawer, so a single
  // FlushDirect brings out what is recorded for the surface.
  shapes_->SetDirect(&cache_->direct());
  vertices_.reserve(12);
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  // The three caches own their textures. A null texture is a remembered failure, hence the test
  // before each destroy.
  for (auto& [path, texture] : images_) {
    if (texture) SDL_DestroyTexture(texture);
  }
  for (Gradient& g : gradients_) {
    if (g.texture) SDL_DestroyTexture(g.texture);
  }
  for (FigurePicture& picture : figure_pictures_) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
  }
}

// Convenience form that returns a new list. Draw uses the other overload, which refills buffers
// that are kept between frames.
std::vector<DrawItem> SdlRenderer::CollectDrawList(Engine& engine, std::vector<const SpriteRenderer*>* withInterface) {
  std::vector<DrawItem> items;
  CollectDrawList(engine, items, withInterface);
  return items;
}

// Splits what can be drawn into two lists in one walk. Interface sprites go to withInterface, or
// are left out when it is null, and do not reach items. Disabled components, inactive objects,
// empty sprite names, empty texts and particle systems that are not playing are skipped here, so
// the drawing methods need not test for them.
void SdlRenderer::CollectDrawList(Engine& engine, std::vector<DrawItem>& items,
                                  std::vector<const SpriteRenderer*>* withInterface) {
  items.clear();
  if (withInterface) withInterface->clear();
  // Everything that draws, in scene order.
  thread_local SceneComponents drawn([](const Component& c) {
    return c.As<SpriteRenderer>() || c.As<TextMesh>() || c.As<ParticleSystem>();
  });
  for (const Component* c : drawn.Of(engine)) {
    if (!c->enabled() || !c->gameObject().activeInHierarchy()) continue;
    if (auto* sprite = c->As<SpriteRenderer>()) {
      if (sprite->sprite.empty()) continue;
      if (sprite->interfaceElement) {
        if (withInterface) withInterface->push_back(sprite);
        continue;
      }
      items.push_back({DrawItem::Kind::Sprite, sprite->sortingOrder, c});
    } else if (auto* text = c->As<TextMesh>()) {
      if (!text->text.empty()) items.push_back({DrawItem::Kind::Text, text->sortingOrder, c});
    } else if (auto* particles = c->As<ParticleSystem>()) {
      if (particles->isPlaying()) items.push_back({DrawItem::Kind::Particles, particles->sortingOrder, c});
    }
  }
  // By sortingOrder, equal orders in scene order: sorted as (order, place) pairs in buffers kept
  // from frame to frame (a stable sort takes a buffer of its own every time).
  const auto by_order = [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; };
  // Most of the sorting cost falls away when the scene order already agrees with the sorting
  // orders.
  if (!std::is_sorted(items.begin(), items.end(), by_order)) {
    thread_local std::vector<std::uint64_t> keys;
    thread_local std::vector<DrawItem> sorted;
    keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Flipping the top bit makes signed orders compare correctly as unsigned numbers: -1 becomes
      // 0x7fffffff, 0 becomes 0x80000000 and 1 becomes 0x80000001. The item's place fills the low
      // half of the key, so equal orders keep their scene order although std::sort is not stable.
      const std::uint32_t order = static_cast<std::uint32_t>(items[i].sortingOrder) ^ 0x80000000u;
      keys.push_back((std::uint64_t{order} << 32) | static_cast<std::uint32_t>(i));
    }
    std::sort(keys.begin(), keys.end());
    sorted.clear();
    // The cast keeps the low 32 bits, which hold the item's place in the unsorted list.
    for (const std::uint64_t key : keys) sorted.push_back(items[static_cast<std::uint32_t>(key)]);
    // The swap leaves the unsorted buffer in sorted, whose memory the next call uses again.
    items.swap(sorted);
  }
  if (withInterface) {
    // The stable sort keeps interface sprites of equal order in scene order, as the keys above do
    // for the scene.
    std::stable_sort(withInterface->begin(), withInterface->end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  }
}

// Groups figure kinds by how they are painted. Sea, caustics and glow share the background path.
// The kinds that have their own drawing, such as the sector wheel or the pointer, fall to Plain
// here, and FillLook marks them as drawn figures so that DrawSprite takes them before it looks at
// the shape.
PlaceholderShape SdlRenderer::ShapeFor(const SpriteFigure* figure) {
  if (!figure) return PlaceholderShape::Plain;
  switch (figure->kind) {
    case SpriteFigure::Kind::Fish: return PlaceholderShape::Fish;
    case SpriteFigure::Kind::Bullet: return PlaceholderShape::Bullet;
    case SpriteFigure::Kind::Net: return PlaceholderShape::Net;
    case SpriteFigure::Kind::Cannon: return PlaceholderShape::Cannon;
    case SpriteFigure::Kind::Coin: return PlaceholderShape::Coin;
    case SpriteFigure::Kind::Digit: return PlaceholderShape::Digit;
    case SpriteFigure::Kind::Plaque: return PlaceholderShape::Plaque;
    case SpriteFigure::Kind::Sea:
    case SpriteFigure::Kind::Caustics:
    case SpriteFigure::Kind::Glow: return PlaceholderShape::Background;
    default: return PlaceholderShape::Plain;
  }
}

// ShapeFor turns a null figure into Plain, so the default case can read the figure without a test.
// Within Plain, a figure of the Plain kind brings its own colour, while a missing figure and the
// remaining kinds get a pale hue made from the sprite's name.
SDL_Color SdlRenderer::PlaceholderColor(std::string_view sprite, const SpriteFigure* figure) {
  switch (ShapeFor(figure)) {
    case PlaceholderShape::Background: return kSeaColor;
    case PlaceholderShape::Plain:
      if (figure && figure->kind == SpriteFigure::Kind::Plain) return ToSdl(figure->color);
      return FromHsv(HueOf(sprite), 0.35f, 0.8f);
    default: return ToSdl(figure->color);
  }
}

// The debug label is used only when asked for and not empty; otherwise the ordinary label stands
// in for it.
std::string SdlRenderer::LabelFor(const SpriteFigure* figure, bool debug) {
  if (!figure) return "";
  return debug && !figure->debugLabel.empty() ? figure->debugLabel : figure->label;
}

std::pair<SDL_Color, SDL_Color> SdlRenderer::SeaGradient(const SpriteFigure* figure) {
  // A null figure is not a background, so the line below may read the figure.
  if (ShapeFor(figure) != PlaceholderShape::Background) return {kSeaColor, kSeaColor};
  return {ToSdl(figure->top), ToSdl(figure->bottom)};
}

// This and the overloads that follow look the figure up by name on each call. The drawing path
// reads the same answers from a Look, which is filled once per name and again when the figures
// change.
PlaceholderShape SdlRenderer::ShapeFor(const Resources& resources, std::string_view sprite) {
  return ShapeFor(resources.FindFigure(sprite));
}

SDL_Color SdlRenderer::PlaceholderColor(const Resources& resources, std::string_view sprite) {
  return PlaceholderColor(sprite, resources.FindFigure(sprite));
}

SDL_Color SdlRenderer::FillColor(const Resources& resources, std::string_view sprite, Color color) {
  return FillWith(PlaceholderColor(resources, sprite), color);
}

std::string SdlRenderer::LabelFor(const Resources& resources, std::string_view sprite, bool debug) {
  return LabelFor(resources.FindFigure(sprite), debug);
}

std::pair<SDL_Color, SDL_Color> SdlRenderer::SeaGradient(const Resources& resources, std::string_view sprite) {
  return SeaGradient(resources.FindFigure(sprite));
}

SDL_Color SdlRenderer::SectorColor(int index, int count) {
  const int n = std::max(count, 1);
  // The double remainder brings negative indexes into range: with 8 sectors, -1 gives 7. A count
  // below 1 is treated as 1, so there is no division by zero.
  const int k = ((index % n) + n) % n;
  const bool odd = k % 2 == 1;
  // The hue moves seven sectors' worth at a time, so neighbours differ clearly. With 12 sectors,
  // sector 0 is at 20 degrees, sector 1 at 230 and sector 2 at 80. Odd and even sectors also
  // differ in saturation and brightness.
  const float hue = std::fmod(static_cast<float>(k) * 7.0f * 360.0f / static_cast<float>(n), 360.0f) + 20.0f;
  return FromHsv(hue, odd ? 0.42f : 0.62f, odd ? 0.98f : 0.88f);
}

// Fills a rectangle through the direct drawer. False means it could not be done that way, and the
// caller must flush and fill through the renderer instead.
bool SdlRenderer::FillRect(SdlDirectDraw& direct, const SDL_FRect& rect, SDL_Color colour) {
  // Coordinates are limited before the cast, because converting a NaN or a huge float to int is
  // undefined. The limit also keeps the sums of position and size below far from overflowing.
  auto whole = [](float v) { return static_cast<int>(std::clamp(std::isnan(v) ? 0.0f : v, -1e6f, 1e6f)); };
  // Width and height are at least one pixel, so a very thin rectangle stays visible.
  const SDL_Rect r{whole(rect.x), whole(rect.y), std::max(whole(rect.w), 1), std::max(whole(rect.h), 1)};
  if (colour.a < 255) return direct.BlendFill(r, colour);
  const Uint32 format = direct.format();
  if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
  SDL_PixelFormat* layout = SDL_AllocFormat(format);
  if (!layout) return false;
  const Uint32 pixel = SDL_MapRGBA(layout, colour.r, colour.g, colour.b, 255);
  SDL_FreeFormat(layout);
  // Only the rows on the surface: a rectangle far off it needs none.
  const int top = std::max(r.y, 0), bottom = std::min(r.y + r.h, 1 << 15);
  // A rectangle wholly above or below the rows counts as done, so the caller does not try again
  // through the renderer. With y at -10 and a height of 30, top is 0, bottom is 20 and 20 rows are
  // filled.
  if (bottom <= top) return true;
  thread_local std::vector<std::uint32_t> rows;
  rows.assign(static_cast<std::size_t>(bottom - top), pixel);
  return direct.FillRows({r.x, top, r.w, bottom - top}, rows.data());
}

// Draws the scene, but not the interface sprites, which are only collected for the caller. With
// flush false the direct draws stay recorded, so the caller can launch them on the workers or
// record more on top before flushing.
void SdlRenderer::Draw(Engine& engine, bool flush) {
  stats_ = {};
  const Camera& camera = engine.camera();
  const float height = static_cast<float>(camera.ScreenHeight());
  // Three projected points describe the whole map from world to pixels: the origin, and the step
  // for one unit along x and along y. At 100 pixels a unit, with the world's origin at the middle
  // of a 960 by 560 screen, origin is (480, 280), perX is (100, 0) and perY is (0, -100), so the
  // world point (1, 1) lands on (580, 180).
  const Vector3 o = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
  const Vector3 x = camera.WorldToScreenPoint({1.0f, 0.0f, 0.0f});
  const Vector3 y = camera.WorldToScreenPoint({0.0f, 1.0f, 0.0f});
  // The camera counts pixels up from the bottom; SDL counts them down from the top.
  view_.origin = {o.x, height - o.y};
  view_.perX = {x.x - o.x, -(x.y - o.y)};
  view_.perY = {y.x - o.x, -(y.y - o.y)};
  view_.width = static_cast<float>(camera.ScreenWidth());
  view_.height = height;
  // Text, bubbles and dots are sized against a reference stage height: a stage twice that height
  // doubles them.
  view_.textScale = camera.StageRect().height / kReferenceHeight;

  seconds_ = engine.time().frameClock();
  shapes_->ResetCount();
  // Seen records are dated with this number. It rises before anything is drawn, so draws_ - 1
  // means the previous Draw.
  ++draws_;
  // Now and then the records of sprites not drawn in the last Draw go (a fish that left).
  if (draws_ % 64 == 0) RebuildSeen(seen_.size());

  // The clear is put off until something needs it. A sea that covers the whole view cancels it and
  // saves filling the screen twice.
  clear_pending_ = true;
  CollectDrawList(engine, items_, &interface_sprites_);
  const std::vector<DrawItem>& items = items_;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    // Only the first record can stand in for the clear (an opaque sea over the whole view).
    if (i > 0 || item.kind != DrawItem::Kind::Sprite) ClearIfPending();
    switch (item.kind) {
      case DrawItem::Kind::Sprite: DrawSprite(static_cast<const SpriteRenderer&>(*item.component)); break;
      case DrawItem::Kind::Text:
        // Text does not go through the shape batch, so the shapes collected so far are put down
        // first; otherwise they would land on top of the text. DrawSprite flushes for itself where
        // it needs to, which lets consecutive shapes share a batch.
        shapes_->Flush();
        DrawText(static_cast<const TextMesh&>(*item.component));
        break;
      case DrawItem::Kind::Particles: DrawParticles(static_cast<const ParticleSystem&>(*item.component)); break;
    }
  }
  // A scene with nothing to draw, or one whose only item was skipped, still gets its background
  // colour here.
  ClearIfPending();
  shapes_->Flush();
  if (flush) FlushDirect();
  stats_.triangles = shapes_->triangles();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  text_.EndFrame();
}

// Draws one sprite of the interface with the view that the last Draw set up. Its shapes are
// flushed at once, so whatever the caller draws next lies over it.
void SdlRenderer::DrawInterfaceSprite(const SpriteRenderer& sprite) {
  ClearIfPending();
  DrawSprite(sprite);
  shapes_->Flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ClearIfPending() {
  if (!clear_pending_) return;
  // The flag falls first, so the clear happens at most once a frame however many draws ask for it.
  clear_pending_ = false;
  // Draws recorded earlier must reach the surface before the clear; flushed later, they would show
  // over it.
  FlushDirect();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kSeaColor.r, kSeaColor.g, kSeaColor.b, 255);
  SDL_RenderClear(renderer_);
}

// Computes the sprite's rectangle in pixels: its centre and its two full sides as vectors. False
// means that there is nothing to draw, because a value is not finite or the rectangle has no area.
bool SdlRenderer::FrameOf(const GameObject& object, Vector2 size, Frame& frame) const {
  // The object's own origin is the sprite's centre, and the other two points are one whole side
  // away from it. After the transform their differences carry turn, scale, mirror and shear. A 2
  // by 1 sprite at 100 pixels a unit gives u = (200, 0) and v = (0, -100), and Frame::At then
  // reaches the edges at -0.5 and 0.5.
  Vector3 corners[] = {{0.0f, 0.0f, 0.0f}, {size.x, 0.0f, 0.0f}, {0.0f, size.y, 0.0f}};
  object.TransformPoints(corners, 3);
  const Vector3 o = corners[0];
  const Vector3 ex = corners[1] - o;
  const Vector3 ey = corners[2] - o;
  frame.centre = view_.ToPixels(o.x, o.y);
  // The sides are directions, so they go through perX and perY without the origin.
  frame.u = {view_.perX.x * ex.x + view_.perY.x * ex.y, view_.perX.y * ex.x + view_.perY.y * ex.y};
  frame.v = {view_.perX.x * ey.x + view_.perY.x * ey.y, view_.perX.y * ey.x + view_.perY.y * ey.y};
  if (!Finite(frame.centre) || !Finite(frame.u) || !Finite(frame.v)) return false;
  // A flat or empty rectangle covers no pixel.
  const float area = std::fabs(frame.u.x * frame.v.y - frame.u.y * frame.v.x);
  return area > 1e-6f;
}

bool SdlRenderer::OnScreen(const Frame& frame) const {
  // Half the width and height of the upright box round the turned rectangle. For u = (60, 80) and
  // v = (80, -60) both are 70. A box that merely touches the edge of the view counts as visible.
  const float half_w = 0.5f * (std::fabs(frame.u.x) + std::fabs(frame.v.x));
  const float half_h = 0.5f * (std::fabs(frame.u.y) + std::fabs(frame.v.y));
  return frame.centre.x + half_w >= 0.0f && frame.centre.x - half_w <= view_.width &&
         frame.centre.y + half_h >= 0.0f && frame.centre.y - half_h <= view_.height;
}

// Works out from the figure what drawing a sprite name needs, so that frames do not repeat the
// lookup. look.sprite must be set before. The image fields are left alone: they depend on the
// name, not on the figure, so a refill keeps the texture already found.
void SdlRenderer::FillLook(Look& look) const {
  const SpriteFigure* figure = resources_.FindFigure(look.sprite);
  look.figure = figure;
  look.shape = ShapeFor(figure);
  look.drawnFigure = figure && (figure->kind == SpriteFigure::Kind::SectorWheel ||
                                figure->kind == SpriteFigure::Kind::Pointer || figure->kind == SpriteFigure::Kind::Tile ||
                                figure->kind == SpriteFigure::Kind::Drawing);
  look.placeholder = PlaceholderColor(look.sprite, figure);
  look.sea = look.shape == PlaceholderShape::Background ? SeaGradient(figure) : std::pair<SDL_Color, SDL_Color>{};
  look.label = LabelFor(figure, false);
  look.debugLabel = LabelFor(figure, true);
}

SdlRenderer::Look& SdlRenderer::LookFor(const std::string& sprite) {
  if (figures_version_ != resources_.figuresVersion()) {
    figures_version_ = resources_.figuresVersion();
    // The looks are refilled in place, so the pointers that Seen records hold to them stay good
    // after new figures are registered.
    for (auto& [name, look] : looks_) FillLook(look);
  }
  auto it = looks_.find(sprite);
  if (it != looks_.end()) return it->second;
  if (looks_.size() >= kMaxLooks) {
    // Seen records point into looks_. They are cleared before the table is emptied, and SeenFor
    // fetches the look again when it finds null.
    for (SeenSlot& slot : seen_) slot.seen.look = nullptr;
    looks_.clear();
  }
  Look look;
  look.sprite = sprite;
  FillLook(look);
  return looks_.emplace(sprite, std::move(look)).first->second;
}

namespace {

// Picks the first slot to try for an address. Multiplying and folding spreads addresses that share
// their low bits. The mask works only when the number of slots is a power of two, which
// RebuildSeen keeps by starting at 64 and doubling.
std::size_t SlotOf(const void* key, std::size_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9e3779b97f4a7c15u;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & mask;
}

}  // namespace

// Makes a new table and carries over the records drawn in this Draw or the one before; older ones
// are dropped. Entries are not removed singly, because an emptied slot in the middle of a probe
// run would hide those placed after it.
void SdlRenderer::RebuildSeen(std::size_t slots) {
  std::vector<SeenSlot> old(std::max<std::size_t>(slots, 64));
  // After the swap, old holds the previous records and seen_ the empty table.
  old.swap(seen_);
  seen_count_ = 0;
  const std::size_t mask = seen_.size() - 1;
  for (const SeenSlot& slot : old) {
    if (!slot.key || slot.seen.drawn < draws_ - 1) continue;
    std::size_t i = SlotOf(slot.key, mask);
    while (seen_[i].key) i = (i + 1) & mask;
    seen_[i] = slot;
    ++seen_count_;
  }
}

// Finds or adds the record of a sprite by its address. The reference holds until the table is next
// rebuilt, which a later call may do, so it is not to be kept between sprites.
SdlRenderer::Seen& SdlRenderer::SeenFor(const SpriteRenderer& sprite) {
  // The table stays at most half full, so a probe soon meets an empty slot and ends. With 64 slots
  // and 32 records, the next call grows it to 128. A table that is still empty becomes 64 slots
  // here.
  if (2 * (seen_count_ + 1) > seen_.size()) RebuildSeen(2 * seen_.size());
  const std::size_t mask = seen_.size() - 1;
  std::size_t i = SlotOf(&sprite, mask);
  while (seen_[i].key && seen_[i].key != &sprite) i = (i + 1) & mask;
  SeenSlot& slot = seen_[i];
  if (!slot.key) {
    slot = {&sprite, {}};
    ++seen_count_;
  }
  Seen& seen = slot.seen;
  seen.drawn = draws_;
  // The version check is LookFor's: a figure registered since must be found.
  if (!seen.look || seen.look->sprite != sprite.sprite || figures_version_ != resources_.figuresVersion()) {
    // The look is fetched again when the sprite has changed its name, when looks_ was emptied, or
    // when the figures have changed.
    seen.look = &LookFor(sprite.sprite);
  }
  return seen;
}

SDL_Texture* SdlRenderer::ImageOf(Look& look) {
  // A separate flag is needed because a null image is a valid answer: the name has no picture and
  // is not looked up again.
  if (!look.imageLooked) {
    look.image = ImageFor(look.sprite);
    look.imageLooked = true;
  }
  return look.image;
}

// Draws one sprite by the first way that fits: an image file of its name, a figure with its own
// drawing, a background, or a placeholder shape. An image therefore replaces whatever figure is
// registered under the name.
void SdlRenderer::DrawSprite(const SpriteRenderer& sprite) {
  // The record is touched before the sprite can be skipped, so one that is off the screen keeps
  // its record.
  Seen& seen = SeenFor(sprite);
  Look& look = *seen.look;
  Frame frame;
  if (!FrameOf(sprite.gameObject(), sprite.size, frame)) return;
  if (look.shape == PlaceholderShape::Plaque) {
    // A plaque keeps its own size whatever the scale of the text it carries (a label that grows
    // and shrinks).
    const Vector3 at = sprite.gameObject().position();
    frame.centre = view_.ToPixels(at.x, at.y);
    frame.u = {view_.perX.x * sprite.size.x, view_.perX.y * sprite.size.x};
    frame.v = {view_.perY.x * sprite.size.y, view_.perY.y * sprite.size.y};
  }
  if (!OnScreen(frame)) {
    ++stats_.culled;
    return;
  }
  if (SDL_Texture* image = ImageOf(look)) {
    ClearIfPending();
    // The batched shapes belong under the image, so they go first.
    shapes_->Flush();
    DrawImage(image, frame, sprite.color);
    ++stats_.images;
    return;
  }
  if (look.drawnFigure) {
    ClearIfPending();
    DrawFigure(*look.figure, look, frame, sprite.color);
    ++stats_.figures;
    return;
  }
  const PlaceholderShape shape = look.shape;
  if (shape == PlaceholderShape::Background) {
    // The background settles the pending clear itself, since it may be able to replace it.
    DrawBackground(look, frame, sprite.color);
    return;
  }
  ClearIfPending();
  if (shape == PlaceholderShape::Plaque) {
    // A plaque is the plate of its parent's text: it shows while that text shows something.
    const GameObject* parent = sprite.gameObject().parent();
    const TextMesh* text = parent ? parent->GetComponent<TextMesh>() : nullptr;
    // A plaque without a parent, or whose parent has no text, is still drawn.
    if (text && (!text->enabled() || text->text.empty())) return;
  }
  const SDL_Color fill = FillWith(look.placeholder, sprite.color);
  if (fill.a == 0) return;
  DrawPlaceholder(shape, frame, fill, &seen);
  ++stats_.sprites;
  const std::string& label = debug_labels_ ? look.debugLabel : look.label;
  if (!label.empty()) {
    // The label is drawn outside the batch, so the shape has to be down before it. The label takes
    // the shape's alpha and fades with it.
    shapes_->Flush();
    DrawLabel(label, frame, shape, fill.a);
    if (shape != PlaceholderShape::Digit) ++stats_.names;
  }
}

// Brings out the recorded direct draws. It has to come before SDL renderer calls on the same
// surface, or the earlier draws would end up above the later ones.
void SdlRenderer::FlushDirect() { cache_->direct().Flush(); }

void SdlRenderer::LaunchDirect() { cache_->direct().Launch(); }

void SdlRenderer::DrawImage(SDL_Texture* image, const Frame& frame, Color color) {
  FlushDirect();
  // Sprites of one name share a texture, so its colour and alpha are set for each draw and not
  // restored afterwards.
  SDL_SetTextureColorMod(image, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(image, ToByte(color.a));
  // An upright, unmirrored rectangle is a plain copy. In SDL's y-down pixels an unmirrored
  // rectangle has u along +x and v along -y.
  if (frame.u.y == 0.0f && frame.v.x == 0.0f && frame.u.x > 0.0f && frame.v.y < 0.0f) {
    // v points up the picture, and so towards negative y in SDL's pixels; the sign is turned to
    // get a height.
    const float w = frame.u.x;
    const float h = -frame.v.y;
    const SDL_FRect dst{frame.centre.x - 0.5f * w, frame.centre.y - 0.5f * h, w, h};
    SDL_RenderCopyF(renderer_, image, nullptr, &dst);
    return;
  }
  // Turned, mirrored or sheared: two textured triangles, whose corners carry the mirror and the
  // turn, so no rotated copy of the image is made. The image's top-left texel sits at the
  // rectangle's top-left corner (-0.5, +0.5).
  const SDL_Color tint{255, 255, 255, 255};
  auto vertex = [&](Vector2 p, float s, float t) { return SDL_Vertex{{p.x, p.y}, tint, {s, t}}; };
  const Vector2 tl = frame.At(-0.5f, 0.5f), tr = frame.At(0.5f, 0.5f);
  const Vector2 bl = frame.At(-0.5f, -0.5f), br = frame.At(0.5f, -0.5f);
  vertices_.clear();
  vertices_.push_back(vertex(tl, 0, 0));
  vertices_.push_back(vertex(tr, 1, 0));
  vertices_.push_back(vertex(br, 1, 1));
  vertices_.push_back(vertex(tl, 0, 0));
  vertices_.push_back(vertex(br, 1, 1));
  vertices_.push_back(vertex(bl, 0, 1));
  SDL_RenderGeometry(renderer_, image, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  vertices_.clear();
}

// Finds or makes the picture of a sea for these colours and this size, both as a texture and as
// one pixel value per row. It returns null for a size outside 1 to 8192. The pointer leads into
// gradients_, so it is to be used before the next call, which may drop or move entries.
const SdlRenderer::Gradient* SdlRenderer::GradientFor(std::pair<SDL_Color, SDL_Color> colours, int width,
                                                      int height) {
  const std::uint32_t key = (std::uint32_t{colours.first.r} << 24) ^ (std::uint32_t{colours.first.g} << 16) ^
                            (std::uint32_t{colours.first.b} << 8) ^ (std::uint32_t{colours.second.r} << 20) ^
                            (std::uint32_t{colours.second.g} << 12) ^ std::uint32_t{colours.second.b};
  for (const Gradient& g : gradients_) {
    if (g.key == key && g.width == width && g.height == height) return &g;
  }
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  // A few seas are kept: the one shown, the one a fade comes from, the preview's.
  if (gradients_.size() >= 4) {
    // The entry made first goes, whether or not it was used lately.
    if (gradients_.front().texture) SDL_DestroyTexture(gradients_.front().texture);
    gradients_.erase(gradients_.begin());
  }
  Gradient gradient;
  gradient.key = key;
  gradient.width = width;
  gradient.height = height;
  // The rows' pixels as the direct draws fill them, in the surface's own format.
  const Uint32 direct_format = cache_->direct().format();
  // Without a direct surface there is no row format and the rows stay empty; DrawBackground then
  // copies the texture.
  SDL_PixelFormat* row_format = direct_format != SDL_PIXELFORMAT_UNKNOWN ? SDL_AllocFormat(direct_format) : nullptr;
  if (row_format) {
    gradient.format = direct_format;
    gradient.rows.reserve(static_cast<std::size_t>(height));
  }
  // In the window's own pixel format where the renderer takes it (the copy is then a plain memory
  // copy on the software renderer), else in the renderer's first.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0) {
    format = info.texture_formats[0];
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const Uint32 own = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      if (info.texture_formats[i] == own) format = own;
    }
  }
  if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)) {
    const auto [top, bottom] = colours;
    for (int y = 0; y < height; ++y) {
      // t runs from 0 on the top row to 1 on the bottom one; a picture of a single row takes the
      // top colour and avoids dividing by zero. With the curve below, t = 0.5 gives k = 0.75, so
      // halfway down three quarters of the change is done.
      const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
      // A gentle curve: the light fades quickly below the surface.
      const float k = 1.0f - (1.0f - t) * (1.0f - t);
      auto mix = [k](Uint8 a, Uint8 b) {
        return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * k));
      };
      const Uint8 r = mix(top.r, bottom.r), g = mix(top.g, bottom.g), b = mix(top.b, bottom.b);
      const Uint32 pixel = SDL_MapRGB(surface->format, r, g, b);
      if (row_format) gradient.rows.push_back(SDL_MapRGB(row_format, r, g, b));
      // The pitch is in bytes and may be larger than the row, so the step is taken on a byte
      // pointer.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      std::fill(row, row + width, pixel);
    }
    gradient.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (row_format) SDL_FreeFormat(row_format);
  // The entry is kept even when its texture could not be made, so the failure is not repeated each
  // frame. Callers must test the texture.
  gradients_.push_back(std::move(gradient));
  return &gradients_.back();
}

// Draws a sea or another background: upright ones from a gradient made at their exact size, turned
// ones as two shaded triangles. It also decides whether the frame's pending clear is still needed.
void SdlRenderer::DrawBackground(const Look& look, const Frame& frame, Color tint) {
  const SDL_Color colour = FillWith(look.placeholder, tint);
  if (colour.a == 0) return;
  ++stats_.backgrounds;
  shapes_->Flush();
  const std::pair<SDL_Color, SDL_Color> sea = look.sea;
  const Color opaque{tint.r, tint.g, tint.b, 1.0f};
  const bool white = opaque == Color::White();
  if (frame.u.y == 0.0f && frame.v.x == 0.0f) {
    const float w = std::fabs(frame.u.x);
    const float h = std::fabs(frame.v.y);
    // On whole pixels and at the picture's own size: a scaled copy is many times slower.
    const float left = std::round(frame.centre.x - 0.5f * w), top = std::round(frame.centre.y - 0.5f * h);
    // Both edges are rounded and the size is their difference, so position and size agree. Edges
    // at 10.4 and 50.6 become 10 and 51, which makes a width of 41.
    const SDL_FRect dst{left, top, std::round(frame.centre.x + 0.5f * w) - left,
                        std::round(frame.centre.y + 0.5f * h) - top};
    if (const Gradient* gradient = GradientFor(sea, static_cast<int>(dst.w), static_cast<int>(dst.h));
        gradient && gradient->texture) {
      SDL_Texture* texture = gradient->texture;
      // An opaque sea is the backdrop of the whole view wherever it stands (a shaken sea keeps its
      // offset): its rows reach across the view, the rows above it take its surface's colour and
      // those below its floor's, so no edge of it shows.
      const bool backdrop = colour.a == 255 && look.figure && look.figure->kind == SpriteFigure::Kind::Sea;
      SDL_FRect area = dst;
      if (backdrop) {
        // Widens the rows to the view. A sea shaken 5 pixels to the right in a view 960 wide
        // starts at 0 again and ends at 965.
        area.x = std::min(dst.x, 0.0f);
        area.w = std::max(dst.x + dst.w, view_.width) - area.x;
      }
      const bool covers = colour.a == 255 && area.x <= 0.0f && area.x + area.w >= view_.width &&
                          (backdrop || (dst.y <= 0.0f && dst.y + dst.h >= view_.height));
      // The clear may be dropped only when every pixel of the view is about to be written
      // opaquely. For a backdrop, the two bands below fill what its own rows do not reach.
      if (covers) clear_pending_ = false;
      ClearIfPending();
      if (backdrop) {
        auto tinted = [&](SDL_Color c) {
          if (!white) c = {ToByte(c.r / 255.0f * tint.r), ToByte(c.g / 255.0f * tint.g), ToByte(c.b / 255.0f * tint.b), 255};
          c.a = 255;
          return c;
        };
        auto band = [&](float y0, float y1, SDL_Color c) {
          // A band is empty when the sea already reaches that edge of the view.
          if (y1 <= y0) return;
          const SDL_FRect rect{area.x, y0, area.w, y1 - y0};
          if (FillRect(cache_->direct(), rect, c)) return;
          FlushDirect();
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
          SDL_RenderFillRectF(renderer_, &rect);
        };
        // With the sea 6 pixels too low, the first band fills rows 0 to 6 in the top colour, and
        // the second is empty because the floor lies below the view.
        band(0.0f, dst.y, tinted(sea.first));
        band(dst.y + dst.h, view_.height, tinted(sea.second));
      }
      // An opaque, untinted sea is its rows filled with their colours, straight on the surface.
      const SDL_Rect whole{static_cast<int>(area.x), static_cast<int>(dst.y), static_cast<int>(area.w),
                           static_cast<int>(dst.h)};
      // The rows serve only if they were made for the format of the surface drawn on now and there
      // is one for each row. FillRows may still refuse, and then the texture is copied.
      const bool filled = colour.a == 255 && white && gradient->format == cache_->direct().format() &&
                          gradient->rows.size() == static_cast<std::size_t>(whole.h) &&
                          cache_->direct().FillRows(whole, gradient->rows.data());
      if (!filled) {
        FlushDirect();
        // An opaque sea is copied without blending; a tint (a fade to black) mods its colour.
        SDL_SetTextureBlendMode(texture, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, white ? 255 : ToByte(tint.r), white ? 255 : ToByte(tint.g),
                               white ? 255 : ToByte(tint.b));
        SDL_SetTextureAlphaMod(texture, colour.a);
        // The texture may be stretched sideways to the wider area; each of its rows is a single
        // colour, so this does not change the picture.
        SDL_RenderCopyF(renderer_, texture, nullptr, &area);
      }
    }
  } else {
    ClearIfPending();
    auto tinted = [&](SDL_Color c) {
      if (!white) c = {ToByte(c.r / 255.0f * tint.r), ToByte(c.g / 255.0f * tint.g), ToByte(c.b / 255.0f * tint.b), 255};
      c.a = colour.a;
      return c;
    };
    // A turned sea blends straight from top to bottom colour between its corners, without the
    // curve of the gradient picture.
    const SDL_Color top = tinted(sea.first), bottom = tinted(sea.second);
    shapes_->Triangle(frame.At(-0.5f, 0.5f), top, frame.At(0.5f, 0.5f), top, frame.At(0.5f, -0.5f), bottom);
    shapes_->Triangle(frame.At(-0.5f, 0.5f), top, frame.At(0.5f, -0.5f), bottom, frame.At(-0.5f, -0.5f), bottom);
  }
  // Bubbles are left out while the sea is tinted or see-through, since they have colours of their
  // own that would not fade with it.
  if (colour.a == 255 && white) DrawBubbles(frame, seconds_);
}

// Draws the rising bubbles. Their places follow from the bubble's number and the clock alone, so
// nothing is stored between frames.
void SdlRenderer::DrawBubbles(const Frame& sea, double seconds) {
  const float w = std::fabs(sea.u.x) + std::fabs(sea.v.x);
  const float h = std::fabs(sea.u.y) + std::fabs(sea.v.y);
  const float left = sea.centre.x - 0.5f * w;
  const float top = sea.centre.y - 0.5f * h;
  const float scale = view_.textScale;
  for (int i = 0; i < kBubbles; ++i) {
    // Each bubble has its own column, size and speed, and rises from the floor to the surface,
    // swaying a little.
    const float k = static_cast<float>(i);
    // Keeping the fraction of a multiple spreads the columns without a visible pattern: bubbles 0,
    // 1 and 2 stand at about 0.13, 0.75 and 0.37 of the width.
    const float column = std::fmod(k * 0.618034f + 0.13f, 1.0f);
    const float speed = (28.0f + 17.0f * std::fmod(k * 0.7548f, 1.0f)) * scale;
    const float radius = (2.5f + 3.5f * std::fmod(k * 0.5698f, 1.0f)) * scale;
    // The path is two radii longer than the sea at each end, so a bubble appears and vanishes
    // outside it. For a sea 560 high and a radius of 5 it is 580 long, from 570 below the top to
    // 10 above it.
    const double travel = static_cast<double>(h + 4.0f * radius);
    // The remainder is taken in double, because a float clock would lose the fine steps after a
    // long run. The 97 pixels per number keep the bubbles from starting together.
    const double risen = std::fmod(seconds * speed + static_cast<double>(k) * 97.0, travel);
    const float y = top + h + 2.0f * radius - static_cast<float>(risen);
    const float x = left + column * w + 6.0f * scale * std::sin(static_cast<float>(seconds) * 1.7f + k);
    // One picture per size: the bubble with its highlight, whose colour is the highlight already
    // blended over the bubble, so that one copy blends both.
    const auto quarters = static_cast<std::uint32_t>(std::lround(radius * 4.0f));
    // The picture leaves about a pixel free on each side: a radius of 3.1 gives 7 + 2 = 9.
    const int side = static_cast<int>(std::ceil(2.0f * radius)) + 2;
    const SdlShapeCache::Key key{kBubbleKey, quarters};
    const float half = 0.5f * static_cast<float>(side);
    const bool copied = cache_->Draw(*shapes_, key, side, side, [&](SdlShapes& shapes) {
      shapes.Ellipse({half, half}, radius, radius, {190, 230, 255, 70}, 10);
      shapes.Ellipse({half - 0.35f * radius, half - 0.35f * radius}, 0.3f * radius, 0.3f * radius,
                     {232, 247, 255, 179}, 6);
    }, static_cast<int>(std::lround(x - half)), static_cast<int>(std::lround(y - half)), 255);
    // Without a picture, the bubble and its highlight are blended one after the other, with the
    // highlight in its unmixed colour.
    if (!copied) {
      shapes_->Ellipse({x, y}, radius, radius, {190, 230, 255, 70}, 10);
      shapes_->Ellipse({x - 0.35f * radius, y - 0.35f * radius}, 0.3f * radius, 0.3f * radius, {240, 250, 255, 150}, 6);
    }
  }
}

// Paints a shape in the frame's own coordinates, from -0.5 to 0.5 along u and v. The same code
// therefore serves a cached picture and the screen, and turn, size and mirror come from the frame.
// Later parts cover earlier ones.
void SdlRenderer::PaintShape(SdlShapes& shapes, PlaceholderShape shape, const Frame& frame, SDL_Color fill) {
  const SDL_Color dark = Shade(fill, 0.45f);
  switch (shape) {
    case PlaceholderShape::Fish:
      // Head towards +x: a body, a forked tail behind it, an eye and a fin; a mirror turns it round.
      AddEllipse(shapes, frame, 0.1f, 0.0f, 0.4f, 0.42f, fill, 20);
      shapes.Triangle(frame.At(-0.22f, 0.0f), frame.At(-0.5f, 0.42f), frame.At(-0.5f, -0.42f), Shade(fill, 0.8f));
      shapes.Triangle(frame.At(0.0f, 0.3f), frame.At(0.22f, 0.36f), frame.At(-0.12f, 0.5f), Shade(fill, 0.8f));
      AddEllipse(shapes, frame, 0.33f, 0.1f, 0.055f, 0.09f, dark, 8);
      return;
    case PlaceholderShape::Bullet: {
      const Vector2 p[] = {frame.At(0.0f, 0.5f), frame.At(0.5f, 0.15f), frame.At(0.35f, -0.5f), frame.At(-0.35f, -0.5f),
                           frame.At(-0.5f, 0.15f)};
      // A fan of three triangles from the tip covers the five corners.
      for (int i = 1; i + 1 < 5; ++i) shapes.Triangle(p[0], p[i], p[i + 1], fill);
      return;
    }
    case PlaceholderShape::Net: {
      // A ring with a cross, so the sea stays visible through the mesh.
      constexpr int kSegments = 28;
      for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
        const Vector2 o0 = frame.At(0.5f * std::cos(a0), 0.5f * std::sin(a0));
        const Vector2 o1 = frame.At(0.5f * std::cos(a1), 0.5f * std::sin(a1));
        const Vector2 i0 = frame.At(0.42f * std::cos(a0), 0.42f * std::sin(a0));
        const Vector2 i1 = frame.At(0.42f * std::cos(a1), 0.42f * std::sin(a1));
        // Each segment of the ring is a four-sided piece between the outer radius 0.5 and the
        // inner radius 0.42, cut into two triangles.
        shapes.Triangle(o0, o1, i1, fill);
        shapes.Triangle(o0, i1, i0, fill);
      }
      AddQuad(shapes, frame, -0.42f, -0.02f, 0.42f, 0.02f, fill);
      AddQuad(shapes, frame, -0.02f, -0.42f, 0.02f, 0.42f, fill);
      return;
    }
    case PlaceholderShape::Cannon:
      // Barrel towards +y over a base.
      AddQuad(shapes, frame, -0.5f, -0.5f, 0.5f, -0.12f, Shade(fill, 0.8f));
      AddQuad(shapes, frame, -0.2f, -0.2f, 0.2f, 0.5f, fill);
      AddQuad(shapes, frame, -0.24f, 0.4f, 0.24f, 0.5f, dark);
      return;
    case PlaceholderShape::Coin:
      AddEllipse(shapes, frame, 0.0f, 0.0f, 0.5f, 0.5f, Shade(fill, 0.8f), 16);
      AddEllipse(shapes, frame, 0.0f, 0.0f, 0.36f, 0.36f, fill, 16);
      return;
    default: return;
  }
}

int SdlRenderer::PictureSide(float length) {
  return static_cast<int>(std::lround(std::round(length * 64.0f) / 64.0f));
}

// Draws a shape as a copy of a picture kept for its size, turn, mirror and colour. False means
// that the frame does not suit a picture or the cache could not draw it, and the caller then
// paints the triangles itself.
bool SdlRenderer::DrawCached(PlaceholderShape shape, const Frame& frame, SDL_Color fill, Seen* owner) {
  const float lu = std::hypot(frame.u.x, frame.u.y);
  const float lv = std::hypot(frame.v.x, frame.v.y);
  // A sheared rectangle has no picture of its own; a tiny one is cheap to fill; one larger than a
  // picture may be, or placed beyond what a pixel position holds, is filled (and clipped) instead.
  constexpr float kMaxSide = static_cast<float>(SdlShapeCache::kMaxSide);
  constexpr float kFarthest = 1e7f;
  // The range tests are negated as a whole, so a NaN fails them too. The last test measures how
  // far the sides are from a right angle, relative to their lengths.
  if (!(lu >= 2.0f && lv >= 2.0f && lu <= kMaxSide && lv <= kMaxSide) ||
      !(std::fabs(frame.centre.x) < kFarthest && std::fabs(frame.centre.y) < kFarthest) ||
      std::fabs(frame.u.x * frame.v.x + frame.u.y * frame.v.y) > 1e-3f * lu * lv) {
    return false;
  }
  // The sign tells whether the frame is mirrored. Unmirrored in y-down pixels, u = (40, 0) and v =
  // (0, -20) give -800; a mirror along either side makes it positive.
  const float cross = frame.u.x * frame.v.y - frame.u.y * frame.v.x;
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(kTurns);
  // The angle is rounded to whole steps and wrapped into 0 to kTurns - 1, so a turn of -3 steps
  // shares its picture with kTurns - 3.
  int turn = static_cast<int>(std::lround(std::atan2(frame.u.y, frame.u.x) / step)) % kTurns;
  if (turn < 0) turn += kTurns;
  const int su = PictureSide(lu);
  const int sv = PictureSide(lv);
  // The picture's rectangle: the frame's sides in whole pixels, turned by whole steps, with its
  // mirror (v on u's left or right).
  const float angle = static_cast<float>(turn) * step;
  const Vector2 along{std::cos(angle), std::sin(angle)};
  const float side = cross < 0.0f ? -1.0f : 1.0f;
  Frame picture;
  picture.u = {along.x * static_cast<float>(su), along.y * static_cast<float>(su)};
  // v stands at a right angle to u, on the side that the mirror calls for. With along = (1, 0) and
  // no mirror it is (0, -sv), which points up the screen.
  picture.v = {-along.y * side * static_cast<float>(sv), along.x * side * static_cast<float>(sv)};
  // The upright box round the turned rectangle, with two pixels to spare. For u = (30, 40) and v =
  // (16, -12) the picture is 48 by 54.
  const int width = static_cast<int>(std::ceil(std::fabs(picture.u.x) + std::fabs(picture.v.x))) + 2;
  const int height = static_cast<int>(std::ceil(std::fabs(picture.u.y) + std::fabs(picture.v.y))) + 2;
  picture.centre = {0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height)};
  // The picture is placed on whole pixels, so one picture serves wherever the sprite stands.
  const int left = static_cast<int>(std::lround(frame.centre.x - picture.centre.x));
  const int top = static_cast<int>(std::lround(frame.centre.y - picture.centre.y));
  if (owner) {
    const std::uint64_t sides = (static_cast<std::uint64_t>(su) << 32) | static_cast<std::uint32_t>(sv);
    // The first draw in a frame moves the last size back to sidesBefore. A further draw of the
    // same sprite in that frame only replaces the current size, so it does not spoil the
    // comparison with the frame before.
    if (owner->sidesDrawn != draws_) {
      owner->sidesBefore = owner->sides;
      owner->sidesBeforeDrawn = owner->sidesDrawn;
      owner->sidesDrawn = draws_;
    }
    owner->sides = sides;
    // A size counts as changing only if the sprite was drawn in the previous Draw with other
    // sides, for instance 40 by 20 then and 41 by 20 now. A sprite that has just appeared goes to
    // the cache. Once the size rests for a frame, the cached picture is used again.
    if (fill.a == 255 && owner->sidesBeforeDrawn == draws_ - 1 && owner->sidesBefore != sides) {
      // Its size changes from frame to frame (it grows or shrinks): a picture of its own for this
      // frame only, or, opaque, its shapes drawn on the screen at the picture's place, which fill
      // the same pixels.
      if (cache_->DrawOnce(*shapes_, width, height, [&](SdlShapes& shapes) { PaintShape(shapes, shape, picture, fill); },
                           left, top)) {
        return true;
      }
      // The picture's centre is relative to its own corner; adding the corner's place moves the
      // frame onto the screen.
      picture.centre.x += static_cast<float>(left);
      picture.centre.y += static_cast<float>(top);
      PaintShape(*shapes_, shape, picture, fill);
      return true;
    }
  }
  // The key names whatever changes the pixels: shape, colour with alpha, both sides, turn and
  // mirror. The position is left out, because it only moves the copy. Anything new that PaintShape
  // comes to depend on must be added here.
  const SdlShapeCache::Key key{static_cast<std::uint32_t>(shape),
                               (std::uint32_t{fill.a} << 24) | (std::uint32_t{fill.r} << 16) |
                                   (std::uint32_t{fill.g} << 8) | fill.b,
                               static_cast<std::uint32_t>(su),
                               static_cast<std::uint32_t>(sv),
                               static_cast<std::uint32_t>(turn),
                               cross < 0.0f ? 1u : 0u};
  // A see-through shape has its alpha in its picture, which a copy at full alpha blends fastest;
  // its parts share that alpha and are blended once, as a whole.
  SDL_Color opaque = fill;
  opaque.a = 255;
  // Captures that fit in the painter itself, so it takes no allocation.
  const Frame& painted = picture;
  return cache_->DrawPicture(*shapes_, key, width, height,
                             [&painted, shape, opaque](SdlShapes& shapes) { PaintShape(shapes, shape, painted, opaque); },
                             left, top, 255, fill.a);
}

// Draws a shape by the cheapest way it allows. The shapes made of several parts try the picture
// cache first, rectangles are filled as rows, and a plaque is left to the cache's rounded plate.
void SdlRenderer::DrawPlaceholder(PlaceholderShape shape, const Frame& frame, SDL_Color fill, Seen* owner) {
  switch (shape) {
    case PlaceholderShape::Fish:
    case PlaceholderShape::Bullet:
    case PlaceholderShape::Net:
    case PlaceholderShape::Cannon:
    case PlaceholderShape::Coin:
      if (!DrawCached(shape, frame, fill, owner)) PaintShape(*shapes_, shape, frame, fill);
      break;
    case PlaceholderShape::Digit:
    case PlaceholderShape::Plain:
    case PlaceholderShape::Background:
      if (frame.u.y == 0.0f && frame.v.x == 0.0f) {
        // An upright rectangle (the sea's backdrop among them) fills much faster as a rectangle
        // than as triangles on the software renderer.
        const float w = std::fabs(frame.u.x);
        const float h = std::fabs(frame.v.y);
        const SDL_FRect rect{frame.centre.x - 0.5f * w, frame.centre.y - 0.5f * h, w, h};
        // The fill below bypasses the shape batch, so what was batched earlier has to be drawn
        // first.
        shapes_->Flush();
        if (FillRect(cache_->direct(), rect, fill)) return;
        FlushDirect();
        SDL_SetRenderDrawBlendMode(renderer_, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
      }
      // A turned rectangle has slanted edges and joins the batch as two triangles' worth of quad.
      AddQuad(*shapes_, frame, -0.5f, -0.5f, 0.5f, 0.5f, fill);
      break;
    case PlaceholderShape::Plaque: {
      // A rounded plate with a light rim, upright whatever the object's turn.
      const float w = std::fabs(frame.u.x) + std::fabs(frame.v.x);
      const float h = std::fabs(frame.u.y) + std::fabs(frame.v.y);
      const SDL_FRect rect{frame.centre.x - 0.5f * w, frame.centre.y - 0.5f * h, w, h};
      // The upper colour is the fill lightened by 1.6, and the rim takes the fill's alpha so that
      // the whole plate fades together.
      cache_->RoundedRect(*shapes_, rect, 0.35f * h, Shade(fill, 1.6f), fill, {150, 190, 240, fill.a}, 1.5f);
      break;
    }
  }
}

// Draws the figures that have their own drawing. The caller has settled the pending clear already.
// Wheels come from a prepared picture, while the others are painted into the batch each time.
void SdlRenderer::DrawFigure(const SpriteFigure& figure, const Look& look, const Frame& frame, Color tint) {
  const Color opaque{tint.r, tint.g, tint.b, 1.0f};
  const bool white = opaque == Color::White();
  switch (figure.kind) {
    case SpriteFigure::Kind::SectorWheel: {
      const float across = std::max(std::hypot(frame.u.x, frame.u.y), std::hypot(frame.v.x, frame.v.y));
      // The wheel's picture is square, with the longer side of the frame, kept between 8 and 1024
      // pixels; DrawImage then stretches it to the frame. A length of 300.4 gives a picture of
      // 300.
      const int side = static_cast<int>(std::lround(std::clamp(across, 8.0f, 1024.0f)));
      if (SDL_Texture* picture = WheelPicture(figure, look.sprite, side)) {
        shapes_->Flush();
        DrawImage(picture, frame, tint);
      }
      return;
    }
    case SpriteFigure::Kind::Pointer: {
      // With a white tint the arrow takes its own red, faded by the tint's alpha; another tint
      // replaces the red.
      const SDL_Color fill = white ? WithAlpha({226, 46, 46, 255}, tint.a) : FillWith(look.placeholder, tint);
      const SDL_Color rim = WithAlpha({250, 236, 180, 255}, tint.a);
      // A light rim round a red arrow, and a knob where it is fastened.
      shapes_->Triangle(frame.At(0.0f, -0.5f), frame.At(-0.5f, 0.5f), frame.At(0.5f, 0.5f), rim);
      // The smaller triangle lies inside the first one, and what stays uncovered is the rim.
      shapes_->Triangle(frame.At(0.0f, -0.36f), frame.At(-0.38f, 0.42f), frame.At(0.38f, 0.42f), fill);
      AddEllipse(*shapes_, frame, 0.0f, 0.28f, 0.2f, 0.17f, rim, 12);
      AddEllipse(*shapes_, frame, 0.0f, 0.28f, 0.12f, 0.1f, Shade(fill, 0.7f), 10);
      return;
    }
    case SpriteFigure::Kind::Tile: {
      // A tile's own colour comes first, and where that is white the tint is used. If the tint is
      // white as well, FillWith falls back to the placeholder's colour.
      const SDL_Color fill = FillWith(look.placeholder, figure.color == Color::White() ? tint : figure.color);
      AddQuad(*shapes_, frame, -0.5f, -0.5f, 0.5f, 0.5f, fill);
      if (!figure.labels.empty()) {
        shapes_->Flush();
        DrawLabel(figure.labels.front(), frame, PlaceholderShape::Plain, fill.a);
      }
      return;
    }
    case SpriteFigure::Kind::Drawing: {
      Frame drawn = frame;
      // In SDL's y-down pixels the figure's top points down while v does.
      if (figure.keepsUpright && drawn.v.y > 0.0f) drawn.v = {-drawn.v.x, -drawn.v.y};
      // Parts are painted in the order listed, so later ones cover earlier ones.
      for (const FigurePart& part : figure.parts) PaintPart(*shapes_, drawn, part, tint);
      const std::string& label = debug_labels_ && !figure.debugLabel.empty() ? figure.debugLabel : figure.label;
      if (!label.empty()) {
        shapes_->Flush();
        DrawLabel(label, frame, PlaceholderShape::Plain, ToByte(tint.a));
        if (debug_labels_ && !figure.debugLabel.empty()) ++stats_.names;
      }
      return;
    }
    default: return;
  }
}

// Returns the finished wheel for a sprite name and size, painting it on first use into a texture
// of its own. The texture belongs to figure_pictures_, so callers must not destroy it. It can be
// null, and that result is kept too.
SDL_Texture* SdlRenderer::WheelPicture(const SpriteFigure& figure, const std::string& sprite, int side) {
  for (const FigurePicture& picture : figure_pictures_) {
    if (picture.side == side && picture.sprite == sprite) return picture.texture;
  }
  // A few are kept: a window that is resized draws the wheel at a new size.
  if (figure_pictures_.size() >= 4) {
    if (figure_pictures_.front().texture) SDL_DestroyTexture(figure_pictures_.front().texture);
    figure_pictures_.erase(figure_pictures_.begin());
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
  if (texture) {
    // The batched shapes were meant for the current target; left until after the switch, they
    // would be drawn into the wheel's picture.
    shapes_->Flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
      Log::Warning(std::string("the wheel's picture cannot be drawn (") + SDL_GetError() + ")");
      SDL_DestroyTexture(texture);
      texture = nullptr;
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      // Blending is off so that the clear writes transparent pixels as they are, which leaves the
      // corners outside the wheel see-through.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      const float half = 0.5f * static_cast<float>(side);
      const Vector2 centre{half, half};
      const float radius = half - 1.0f;
      const int count = std::max<int>(1, static_cast<int>(std::min<std::size_t>(figure.labels.size(), 360)));
      const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
      // A point at `angle` radians clockwise from the top, `r` pixels from the centre.
      auto at = [&](float angle, float r) { return Vector2{centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)}; };
      SdlShapes shapes(renderer_);
      shapes.SetReplace(true);
      // The golden disc is laid down whole, and the sectors cover it out to 0.93 of the radius;
      // what remains is the rim.
      shapes.Ellipse(centre, radius, radius, {236, 188, 60, 255}, 64);
      const float inner = 0.93f * radius;
      // Splits sectors into thin triangles so that the edge looks round: 8 sectors take 6 slices
      // each, and more than 48 sectors take one each.
      const int slices = std::max(1, 48 / count);
      for (int k = 0; k < count; ++k) {
        const SDL_Color fill = SectorColor(k, count);
        for (int i = 0; i < slices; ++i) {
          const float a0 = step * (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(slices));
          const float a1 = step * (static_cast<float>(k) + static_cast<float>(i + 1) / static_cast<float>(slices));
          shapes.Triangle(centre, at(a0, inner), at(a1, inner), fill);
        }
      }
      // The dividing lines wait until the sectors are down, or the next sector would cover half of
      // each line. They start at 0.1 of the radius, and the hub drawn after them hides those ends.
      for (int k = 0; k < count; ++k) {
        shapes.Line(at(step * static_cast<float>(k), 0.1f * radius), at(step * static_cast<float>(k), inner),
                    std::max(1.0f, 0.008f * radius), {255, 250, 232, 255});
      }
      shapes.Ellipse(centre, 0.13f * radius, 0.13f * radius, {236, 188, 60, 255}, 24);
      shapes.Ellipse(centre, 0.08f * radius, 0.08f * radius, {150, 96, 24, 255}, 16);
      // The labels are copied straight through the renderer, so the wheel's own batch must be
      // drawn before them and before the target changes back.
      shapes.Flush();
      // Labels across their sector, all at one size: the largest at which the widest fits its
      // sector's breadth there.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      const float at_radius = 0.79f * radius;
      // The length of the sector's arc at the label radius, less a tenth as a margin. With a
      // radius of 200 and 8 sectors, at_radius is 158 and the breadth about 112; the base size
      // below is then 17.
      const float breadth = 0.9f * at_radius * step;
      const int base = PixelSize(std::min(0.085f * radius, 1.05f * breadth));
      int pixels = base;
      for (int k = 0; k < count; ++k) {
        const std::string& label = figure.labels[static_cast<std::size_t>(k)];
        const SdlText::Texture* text = label.empty() ? nullptr : text_.Get(label, base, kLabelColor, 0, 1);
        if (text && static_cast<float>(text->width) > breadth) {
          // Shrinks the common size to suit the widest label: at a base of 17, a label 140 wide in
          // a breadth of 112 gives 13.6, cut to 13. Cutting instead of rounding keeps the label
          // within the breadth.
          pixels = std::min(pixels, static_cast<int>(static_cast<float>(base) * breadth / static_cast<float>(text->width)));
        }
      }
      // The smallest text size takes precedence over the fit.
      pixels = std::max(pixels, SdlText::kMinPixelSize);
      for (int k = 0; k < count; ++k) {
        const std::string& label = figure.labels[static_cast<std::size_t>(k)];
        const SdlText::Texture* text = label.empty() ? nullptr : text_.Get(label, pixels, kLabelColor, 0, 1);
        if (!text) continue;
        const float middle = step * (static_cast<float>(k) + 0.5f);
        const float h = static_cast<float>(text->height);
        // The label's top towards the rim, its middle a little inside the label radius.
        const Vector2 p = at(middle, at_radius - 0.3f * h);
        const SDL_FRect dst{p.x - 0.5f * static_cast<float>(text->width), p.y - 0.5f * h, static_cast<float>(text->width), h};
        // SDL turns clockwise in degrees, the same sense in which at() measures its angles, so the
        // label's top points outwards.
        SDL_RenderCopyExF(renderer_, text->texture, nullptr, &dst, middle * 180.0 / std::numbers::pi, nullptr,
                          SDL_FLIP_NONE);
      }
      // The target must be set back, or the rest of the frame would be drawn into the wheel.
      SDL_SetRenderTarget(renderer_, previous);
    }
  }
  // Failures are stored as well, so the attempt and its warning do not recur each frame while the
  // entry is kept.
  figure_pictures_.push_back({sprite, side, texture});
  return texture;
}

void SdlRenderer::DrawLabel(const std::string& label, const Frame& frame, PlaceholderShape shape, Uint8 alpha) {
  // Ordinary labels follow the view's scale and not the sprite's size.
  float pixels = kLabelPixels * view_.textScale;
  // The digit's height is 0.8 of the plate's, unless the plate is narrow: twice its width is the
  // limit. A plate 30 wide and 50 high gives 40 pixels; one 20 wide and 50 high gives 32.
  if (shape == PlaceholderShape::Digit) {
    // A digit fills its plate.
    pixels = 0.8f * std::min(std::hypot(frame.v.x, frame.v.y), 2.0f * std::hypot(frame.u.x, frame.u.y));
  }
  // The alpha is the text's own, so it is copied at full alpha (as a picture where it can be).
  const SdlText::Texture* texture =
      text_.Get(label, PixelSize(pixels), {kLabelColor.r, kLabelColor.g, kLabelColor.b, alpha}, 0, 0, &cache_->direct());
  if (!texture) return;
  text_.Copy(*texture, &cache_->direct(), frame.centre.x - 0.5f * static_cast<float>(texture->width),
             frame.centre.y - 0.5f * static_cast<float>(texture->height));
}

// Draws a text at its object's place. The object's scale goes into the font size, so letters are
// made at their final size instead of being stretched.
void SdlRenderer::DrawText(const TextMesh& text) {
  const GameObject& object = text.gameObject();
  const Vector3 at = object.position();
  const Vector3 scale = object.lossyScale();
  const Vector2 p = view_.ToPixels(at.x, at.y);
  // A font size of 24 on an object scaled by 2, at a text scale of 1.5, makes 72 pixels. The sign
  // of the scale is dropped here and comes back as a flip below.
  const float pixels = static_cast<float>(text.fontSize) * std::fabs(scale.y) * view_.textScale;
  if (!Finite(p) || !std::isfinite(pixels) || pixels < 1.0f) return;
  const SDL_Color color{ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), ToByte(text.color.a)};
  if (color.a == 0) return;
  const int flip = (scale.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0.0f ? SDL_FLIP_VERTICAL : 0);
  // The engine turns counter-clockwise with y up; SDL turns clockwise with y down.
  const double angle = -static_cast<double>(object.eulerZ());
  // Upright text is a plain copy (of its picture where it has one, with the other direct
  // draws): the software renderer's turned copy is far slower.
  const bool upright = flip == 0 && (angle == 0.0 || !std::isfinite(angle));
  // Only upright text is offered to the direct drawer; a turned or flipped one needs a renderer
  // texture, which is tested for before its copy.
  const SdlText::Texture* texture = text_.Get(text.text, PixelSize(pixels), color, 0, 0, upright ? &cache_->direct() : nullptr);
  if (!texture) return;
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  // The anchor says which point of the text sits on the object: its middle unless it is Left or
  // Right. Vertically the text is centred in each case.
  float left = p.x - 0.5f * w;
  if (text.anchor == TextMesh::Anchor::Left) left = p.x;
  if (text.anchor == TextMesh::Anchor::Right) left = p.x - w;
  if (left > view_.width || left + w < 0.0f || p.y - h > view_.height || p.y + h < 0.0f) {
    ++stats_.culled;
    return;
  }
  if (upright) {
    if (text_.Copy(*texture, &cache_->direct(), left, p.y - 0.5f * h)) ++stats_.texts;
    return;
  }
  if (!texture->texture) return;
  const SDL_FRect dst{left, p.y - 0.5f * h, w, h};
  // The text turns about the object's position, given relative to the copy's corner. For a text 80
  // wide that is 40 when centred, 0 when anchored left and 80 when anchored right.
  const SDL_FPoint pivot{p.x - left, 0.5f * h};
  FlushDirect();
  SDL_SetTextureAlphaMod(texture->texture, 255);
  SDL_RenderCopyExF(renderer_, texture->texture, nullptr, &dst, std::isfinite(angle) ? angle : 0.0, &pivot,
                    static_cast<SDL_RendererFlip>(flip));
  ++stats_.texts;
}

// Draws a burst of fading dots. No particle is stored: direction, distance and alpha follow from
// the dot's number and the system's time.
void SdlRenderer::DrawParticles(const ParticleSystem& particles) {
  const GameObject& object = particles.gameObject();
  const Vector3 at = object.position();
  const Vector2 centre = view_.ToPixels(at.x, at.y);
  if (!Finite(centre)) return;
  // The cap bounds the work per frame, however many particles the system has emitted.
  const std::int64_t count = std::min<std::int64_t>(particles.emittedCount(), kMaxDots);
  if (count <= 0) return;
  const Vector3 scale = object.lossyScale();
  const float reach = 1.6f * std::max(std::fabs(scale.x), std::fabs(scale.y));
  // Half a dot's side in pixels; the lower limit of 2 keeps dots visible on a small stage.
  const float dot = std::max(2.0f, 3.0f * view_.textScale);
  const float t = particles.time();
  for (std::int64_t i = 0; i < count; ++i) {
    const float k = static_cast<float>(i);
    // Each dot leaves the centre along its own direction (the golden angle spreads them) and fades.
    const float age = std::fmod(std::fabs(t * 0.8f + k * 0.618f), 1.0f);
    const float angle = k * 2.39996f;
    const float r = (0.15f + age) * reach;
    const Vector2 p = view_.ToPixels(at.x + r * std::cos(angle), at.y + r * std::sin(angle));
    if (!Finite(p)) continue;
    const SDL_Color c{255, 236, 140, ToByte(1.0f - age)};
    const Vector2 a{p.x - dot, p.y - dot}, b{p.x + dot, p.y - dot}, d{p.x + dot, p.y + dot}, e{p.x - dot, p.y + dot};
    shapes_->Quad(a, b, d, e, c);
  }
  ++stats_.particleSystems;
}

// Loads a sprite's picture once per name. The texture stays with images_ until the destructor.
// Null sends DrawSprite on to the figure or the placeholder.
SDL_Texture* SdlRenderer::ImageFor(const std::string& sprite) {
  auto it = images_.find(sprite);
  if (it != images_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (std::optional<std::filesystem::path> file = resources_.FindAssetFile(sprite, {".png"})) {
    texture = IMG_LoadTexture(renderer_, file->c_str());
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
      Log::Warning("the image \"" + file->string() + "\" cannot be read (" + IMG_GetError() +
                   "); drawing its placeholder");
    }
  }
  // A miss is kept too: the folder is not searched again every frame.
  images_.emplace(sprite, texture);
  return texture;
}

// Paints one part of a drawing in the frame's coordinates. The tint multiplies the part's colour
// and alpha, so a white tint leaves them as they are.
void SdlRenderer::PaintPart(SdlShapes& shapes, const Frame& frame, const FigurePart& part, Color tint) {
  const SDL_Color c{ToByte(part.color.r * tint.r), ToByte(part.color.g * tint.g), ToByte(part.color.b * tint.b),
                    ToByte(part.color.a * tint.a)};
  if (c.a == 0) return;
  const Vector2* p = part.points;
  // Round parts take segments by their size on the screen: a big ring stays round.
  const float across = std::max(std::hypot(frame.u.x, frame.u.y) * std::fabs(p[1].x),
                                std::hypot(frame.v.x, frame.v.y) * std::fabs(p[1].y));
  // For round parts, points[1] holds the two radii, so across is the larger radius in pixels. A
  // radius of 100 takes 50 segments, while 10 would give 5 and is raised to 12. Triangles and
  // quads do not use the number.
  const int segments = static_cast<int>(std::clamp(across * 0.5f, 12.0f, 64.0f));
  switch (part.shape) {
    case FigurePart::Shape::Ellipse: AddEllipse(shapes, frame, p[0].x, p[0].y, p[1].x, p[1].y, c, segments); return;
    case FigurePart::Shape::Ring: {
      // The width is a share of the radius: 0.2 leaves a hole of 0.8 of the radius, and 1 closes
      // the ring to a full disc.
      const float inner = 1.0f - std::clamp(part.width, 0.0f, 1.0f);
      for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector2 o0 = frame.At(p[0].x + p[1].x * std::cos(a0), p[0].y + p[1].y * std::sin(a0));
        const Vector2 o1 = frame.At(p[0].x + p[1].x * std::cos(a1), p[0].y + p[1].y * std::sin(a1));
        const Vector2 i0 = frame.At(p[0].x + inner * p[1].x * std::cos(a0), p[0].y + inner * p[1].y * std::sin(a0));
        const Vector2 i1 = frame.At(p[0].x + inner * p[1].x * std::cos(a1), p[0].y + inner * p[1].y * std::sin(a1));
        shapes.Triangle(o0, o1, i1, c);
        shapes.Triangle(o0, i1, i0, c);
      }
      return;
    }
    case FigurePart::Shape::Triangle:
      shapes.Triangle(frame.At(p[0].x, p[0].y), frame.At(p[1].x, p[1].y), frame.At(p[2].x, p[2].y), c);
      return;
    case FigurePart::Shape::Quad:
      shapes.Quad(frame.At(p[0].x, p[0].y), frame.At(p[1].x, p[1].y), frame.At(p[2].x, p[2].y),
                  frame.At(p[3].x, p[3].y), c);
      return;
  }
}

void SdlRenderer::AddEllipse(SdlShapes& shapes, const Frame& frame, float cx, float cy, float rx, float ry,
                             SDL_Color color, int segments) {
  // Slices across the ellipse, not a fan: the software renderer walks each triangle's bounding box.
  const int half = std::max(2, segments / 2);
  // Starts at the right-hand end, where the upper and lower edge meet in one point, and works
  // towards the left-hand end.
  Vector2 top = frame.At(cx + rx, cy), bottom = top;
  for (int i = 1; i <= half; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(half);
    const Vector2 next_top = frame.At(cx + rx * std::cos(a), cy + ry * std::sin(a));
    const Vector2 next_bottom = frame.At(cx + rx * std::cos(a), cy - ry * std::sin(a));
    // The two triangles fill the strip between this pair of edge points and the next. With 20
    // segments there are 10 strips; at both ends one of the two triangles has no area.
    shapes.Triangle(top, next_top, next_bottom, color);
    shapes.Triangle(top, next_bottom, bottom, color);
    top = next_top;
    bottom = next_bottom;
  }
}

void SdlRenderer::AddQuad(SdlShapes& shapes, const Frame& frame, float u0, float v0, float u1, float v1,
                          SDL_Color color) {
  // The corners go round the outline in order, as in the other Quad calls; swapping two of them
  // would make the sides cross.
  shapes.Quad(frame.At(u0, v0), frame.At(u1, v0), frame.At(u1, v1), frame.At(u0, v1), color);
}

}  // namespace engine::sdl
