#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

// A picture with transparent parts, coded once for the pixel layout of the surface it is copied
// onto: per row, the runs of opaque pixels (copied whole, already in the surface's layout) and of
// see-through ones (blended), the fully transparent pixels left out. A copy reads nothing but the
// picture's own data, so copies of one picture may run at once on separate parts of a surface.
//
// A fully opaque pixel is copied as it is and a transparent one is skipped; a see-through one is
// blended as SDL blends where the picture stands in for it (Blend).
class SdlRlePicture {
 public:
  enum class Blend {
    // SDL's run-length coded blit: each channel becomes d + ((s - d) * a >> 8), rounded down.
    RunLength,
    // SDL's copy of a texture with transparent parts (ARGB) where SDL does it with its split
    // arithmetic for the surface's layout, as its MMX code does on x86 for a surface of the
    // texture's channel order: each channel becomes (s * a >> 8) + (d * (255 - a) >> 8), rounded
    // down. Elsewhere as RunLength (which differs by a level or two).
    Texture,
  };

  // The picture of `source` (any format SDL converts from) for surfaces of `target`'s layout;
  // nullptr when `target` is not 32 bits a pixel with a byte per colour, or SDL cannot read
  // `source`.
  static std::shared_ptr<const SdlRlePicture> Make(SDL_Surface* source, const SDL_PixelFormat& target,
                                                   Blend blend = Blend::RunLength);
  // Whether SDL blends an ARGB texture's see-through pixels onto a surface of `target`'s layout
  // with the split arithmetic of Blend::Texture (found by blending a row of every alpha).
  static bool TextureBlendIsSplit(const SDL_PixelFormat& target);

  // The byte of red, green and blue within a pixel of `format` in memory, into bytes[0..2]; false
  // (bytes untouched) when the format is not 32 bits a pixel with a whole byte per colour.
  static bool ColourBytes(const SDL_PixelFormat& format, int bytes[3]);

  int width() const { return width_; }
  int height() const { return height_; }
  // The SDL pixel format the picture was coded for.
  Uint32 format() const { return format_; }
  std::size_t bytes() const;

  // Copies the picture with its top-left corner at (x, y) onto `target` (of the format it was
  // coded for), only within `clip` and the surface. False, with nothing drawn, for a surface of
  // another format or one that must be locked. Below full `alpha` every pixel is blended as SDL
  // blends a texture copied at that alpha: its alpha A becomes A * alpha / 255, then each channel
  // s * A / 255 + (255 - A) * d / 255, each division rounded down.
  bool Draw(SDL_Surface* target, int x, int y, const SDL_Rect& clip, Uint8 alpha = 255) const;

 private:
  struct Run {
    int x = 0;
    int count = 0;
    int offset = 0;  // into pixels_
    bool opaque = false;
  };

  int width_ = 0;
  int height_ = 0;
  Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
  // The byte of red, green and blue within a pixel in memory.
  int channel_[3] = {0, 0, 0};
  std::vector<Run> runs_;
  std::vector<int> row_start_;  // the first run of each row, height_ + 1 of them
  // Opaque pixels as the surface holds them; see-through ones with the colours at their bytes and
  // the alpha in the remaining byte.
  std::vector<std::uint32_t> pixels_;
  int alpha_byte_ = 3;
  bool split_ = false;  // see-through pixels mixed as (s * a >> 8) + (d * (255 - a) >> 8)
};

}  // namespace engine::sdl
