#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {
class Resources;
}

namespace engine::sdl {

// Texts drawn with a TrueType font (SDL2_ttf), as textures cached per (text, pixel size, colour).
// The font must hold every Vietnamese letter: DejaVu Sans, found through fontconfig, unless the
// settings name a font file. Without a usable font the texts are not drawn (a warning says so
// once); nothing else fails.
class SdlText {
 public:
  // A text ready to copy: its texture and its size in pixels.
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  // Pixel sizes are clamped to this range, so a huge scale cannot ask for a huge glyph atlas.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 160;
  // Textures not used for this many frames are dropped; the cache holds at most kMaxCached.
  static constexpr int kIdleFrames = 120;
  static constexpr std::size_t kMaxCached = 1024;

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

  // The texture of `utf8` ("\n" breaks lines) at `pixelSize` in `color`; nullptr for an empty
  // text, without a font or a renderer, or when the text cannot be drawn. The pointer stays valid
  // until the next EndFrame.
  const Texture* Get(std::string_view utf8, int pixelSize, SDL_Color color);
  // The same, with lines broken at spaces to fit `wrapWidth` pixels (0: only at "\n") and laid
  // out left, centred or right (0, 1, 2) within the widest line.
  const Texture* Get(std::string_view utf8, int pixelSize, SDL_Color color, int wrapWidth, int align);

  // Ends a frame: drops the textures unused for kIdleFrames frames.
  void EndFrame();
  std::size_t cachedCount() const { return cache_.size(); }

 private:
  using Key = std::tuple<std::string, int, std::uint32_t, int, int>;
  struct Entry {
    Texture texture;
    std::int64_t last_used = 0;
  };

  void Evict(std::int64_t olderThan);

  SDL_Renderer* renderer_;
  std::filesystem::path font_file_;
  bool ttf_ready_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry> cache_;
  std::int64_t frame_ = 0;
};

}  // namespace engine::sdl
