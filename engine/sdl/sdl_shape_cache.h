#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_rle_picture.h"

namespace engine::sdl {

class SdlShapes;

// Shapes drawn once into pictures and copied from then on. SDL's software renderer fills every
// triangle on its own (a see-through one through a scratch surface of its bounding box), so a
// fish of a dozen triangles costs far more than one copy of its picture; the cache keeps that
// picture per key (the shape's kind, colours, pixel size and turn), at most kBudgetBytes of them
// (a run-length coded picture counts what it keeps), dropping the least recently used first.
//
// A picture is drawn by a software renderer of its own into a transparent surface, every
// triangle replacing the pixels under it (alpha included), so a see-through part keeps its own
// alpha and is blended once when the picture is copied. On SDL's software renderer an opaque
// copy goes straight to the window's surface from a run-length coded picture (SdlRlePicture),
// which skips the transparent pixels and copies the opaque ones whole (more than twice as fast
// as a texture's blended copy), through SdlDirectDraw and so on its workers; a copy at a lower
// alpha is blended there as SDL blends a texture at that alpha. On any other renderer the
// picture is a texture.
class SdlShapeCache {
 public:
  using Key = std::array<std::uint32_t, 7>;
  // What a picture is drawn with: shapes in the picture's own pixels (origin top-left).
  using Painter = std::function<void(SdlShapes&)>;

  static constexpr std::size_t kBudgetBytes = std::size_t{6} << 20;
  static constexpr int kMaxSide = 2048;

  // `renderer` must outlive the cache; the pictures are copied onto what it draws, the direct
  // copies with `workers` threads besides the caller's (SdlDirectDraw).
  explicit SdlShapeCache(SDL_Renderer* renderer, int workers = 0);
  ~SdlShapeCache();
  SdlShapeCache(const SdlShapeCache&) = delete;
  SdlShapeCache& operator=(const SdlShapeCache&) = delete;

  // Copies the picture of `key`, `width` x `height` pixels, drawn by `paint` the first time, with
  // its top-left corner on the pixel (x, y), at `alpha` (blended). What `batch` gathered is drawn
  // first, so the copy lands over it. False, with nothing drawn, when the size is out of range or
  // SDL cannot make the picture: the caller then draws the shape itself.
  bool Draw(SdlShapes& batch, const Key& key, int width, int height, const Painter& paint, int x, int y,
            Uint8 alpha);

  // SdlShapes::RoundedRect from pictures on whole pixels. An opaque rectangle is its picture; a
  // see-through one that had the same alphas when last drawn has them in its pictures' pixels
  // (with a rim of another alpha than the body's, one picture for the body and one for the rim,
  // copied in that order); one whose alphas change (a fade) is its opaque picture copied at its
  // alpha, or, with mixed alphas, is added to `batch`, as is one without a picture or whose top
  // and bottom alphas differ.
  void RoundedRect(SdlShapes& batch, const SDL_FRect& rect, float radius, SDL_Color top, SDL_Color bottom,
                   SDL_Color border, float borderWidth);

  // Drawing on the software renderer's surface, for the interface's slow steps too.
  SdlDirectDraw& direct() { return direct_; }

  // Triangles (three corners each) from a picture found by their own corners and colours: the
  // same figure drawn again at a whole-pixel offset is copied, not filled. Where a corner is see-
  // through, the figure is very large or no picture can be made, they are added to `batch`.
  void Triangles(SdlShapes& batch, const std::vector<SDL_Vertex>& corners);

  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  // Pictures drawn since the cache was made (the tests' and the benchmark's figure), and those of
  // them painted for one copy only (DrawOnce), which are not kept.
  std::int64_t drawn() const { return drawn_; }
  std::int64_t drawnOnce() const { return drawn_once_; }

  // Paints `paint` into a picture for this one copy, not kept (a shape whose size changes from
  // frame to frame), and copies it straight onto the window's surface at (x, y), after what
  // `batch` gathered. False, with nothing drawn, where pictures are not copied straight or none
  // can be made: the caller then draws the shape itself.
  bool DrawOnce(SdlShapes& batch, int width, int height, const Painter& paint, int x, int y);

  // Draw, of a picture painted opaque whose pixels then take `pictureAlpha`: a see-through shape
  // whose parts share one alpha, blended once as a whole (SDL's software renderer keeps a see-
  // through colour it fills alone multiplied by its alpha, so it is not painted see-through).
  bool DrawPicture(SdlShapes& batch, const Key& key, int width, int height, const Painter& paint, int x, int y,
                   Uint8 alpha, Uint8 pictureAlpha);

 private:
  // The key and how the picture is copied: straight onto the window's surface or as a texture.
  using EntryKey = std::array<std::uint32_t, 8>;
  struct KeyHash {
    std::size_t operator()(const EntryKey& key) const;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<const SdlRlePicture> picture;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
  };

  // Whether `key`'s rectangle was last drawn with `alphas` too (false the first time); records them.
  bool SameAlphas(const Key& key, std::uint32_t alphas);
  Entry Paint(int width, int height, const Painter& paint, bool direct, Uint8 alpha);
  void MakeRoom(std::size_t wanted);
  static void Free(Entry& entry);

  SDL_Renderer* renderer_;
  SdlDirectDraw direct_;
  std::unordered_map<EntryKey, Entry, KeyHash> entries_;
  static constexpr std::size_t kAlphaRecords = 4096;
  std::unordered_map<EntryKey, std::uint32_t, KeyHash> alphas_;
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
  std::int64_t drawn_ = 0;
  std::int64_t drawn_once_ = 0;
};

}  // namespace engine::sdl
