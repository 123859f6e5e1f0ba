#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {
class Resources;
}

namespace engine::sdl {

class SdlDirectDraw;
class SdlRlePicture;

// Texts drawn with a TrueType font (SDL2_ttf), cached per (text, pixel size, colour, wrap width,
// alignment). The font must hold every Vietnamese letter: DejaVu Sans, found through fontconfig,
// unless the settings name a font file. Without a usable font the texts are not drawn (a warning
// says so once); nothing else fails.
//
// A text is kept in the form it is copied in: on SDL's software renderer, a run-length coded
// picture for the window's surface (SdlRlePicture, blended as SDL blends the text's texture, at
// any alpha), copied through SdlDirectDraw like the other pictures, so it is recorded with them
// and needs no flush; elsewhere (another renderer, a turned or flipped text) a texture copied
// through the renderer.
class SdlText {
 public:
  // A text ready to copy: its size in pixels, its texture and its picture (each made when first
  // asked for).
  struct Texture {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<const SdlRlePicture> picture;
    int width = 0;
    int height = 0;
  };

  // Pixel sizes are clamped to this range, so a huge scale cannot ask for a huge glyph atlas.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 160;
  // Texts not used for this many frames are dropped; the cache holds at most kMaxCached, and
  // while it holds more than kMaxBytes (textures counted at 4 bytes a pixel, pictures by what
  // they keep) a new text first drops every one not used this frame.
  static constexpr int kIdleFrames = 120;
  static constexpr std::size_t kMaxCached = 1024;
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  // The font file to use: `configured` when it names one (a relative path is taken under the
  // assets folder), else the file fontconfig matches for DejaVu Sans with the Vietnamese letters,
  // else nothing. A configured file that does not exist is reported and the search goes on.
  static std::optional<std::filesystem::path> FindFont(const std::filesystem::path& configured,
                                                       const Resources& resources);
  // The file fontconfig matches for a family that covers the Vietnamese letters; nothing when
  // fontconfig finds no such font.
  static std::optional<std::filesystem::path> MatchFont(std::string_view family);
  // The letters of Vietnamese that are not plain Latin (both cases), as UTF-32.
  static const std::u32string& VietnameseLetters();

  // `renderer` may be null: the font still loads and measures, and Get gives nothing.
  SdlText(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  bool hasFont() const { return !font_file_.empty(); }
  const std::filesystem::path& fontFile() const { return font_file_; }

  // The font at a pixel size (clamped), opened once; nullptr without a font.
  TTF_Font* Font(int pixelSize);

  // The text `utf8` ("\n" breaks lines) at `pixelSize` in `color`, with its texture; nullptr for
  // an empty text, without a font or a renderer, or when the text cannot be drawn. The pointer
  // stays valid until the next EndFrame.
  const Texture* Get(std::string_view utf8, int pixelSize, SDL_Color color);
  // The same, with lines broken at spaces to fit `wrapWidth` pixels (0: only at "\n") and laid
  // out left, centred or right (0, 1, 2) within the widest line. With `direct` available, the
  // text comes with its picture for direct's surface instead of a texture (where SDL can make
  // one).
  const Texture* Get(std::string_view utf8, int pixelSize, SDL_Color color, int wrapWidth, int align,
                     SdlDirectDraw* direct = nullptr);

  // Copies `text` with its top-left corner at (x, y), cut to whole pixels as SDL's renderer cuts
  // a copy's place, within `clip` when given, at `alpha` over its own: its picture through
  // `direct` (recorded with the other direct draws) where it has one for direct's surface, else
  // its texture through the renderer (after a flush of `direct`). False when nothing could be
  // copied.
  bool Copy(const Texture& text, SdlDirectDraw* direct, float x, float y, Uint8 alpha = 255,
            const SDL_Rect* clip = nullptr);

  // Ends a frame: drops the texts unused for kIdleFrames frames.
  void EndFrame();
  std::size_t cachedCount() const { return cache_.size(); }
  // What the cached textures and pictures take.
  std::size_t bytes() const { return bytes_; }

 private:
  using Key = std::tuple<std::string, int, std::uint32_t, int, int>;
  struct Entry {
    Texture texture;
    std::int64_t last_used = 0;
    std::size_t bytes = 0;
    bool failed = false;  // the font could not draw it: not tried again
  };

  // Makes the texture, or with `direct` the picture, that `entry` lacks.
  void Make(const Key& key, Entry& entry, SdlDirectDraw* direct);
  void Evict(std::int64_t olderThan);

  SDL_Renderer* renderer_;
  std::filesystem::path font_file_;
  bool ttf_ready_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry> cache_;
  std::size_t bytes_ = 0;
  std::int64_t frame_ = 0;
  // The layout pictures are made for, kept while the surface keeps it.
  SDL_PixelFormat* picture_format_ = nullptr;
};

}  // namespace engine::sdl
