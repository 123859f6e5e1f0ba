/*
 * Finds a font that covers the Vietnamese letters, renders texts with it and keeps the results for
 * later frames. Get looks a text up and has Make render the form it lacks, Copy puts it on the
 * target, and EndFrame moves on the frame count by which Evict judges age. An empty `font_file_`
 * stands for having no font: Font then gives null and Get makes nothing. Entries used in the
 * current frame survive the evictions Get makes, which keeps the pointers it handed out valid
 * until EndFrame.
 */
#include "engine/sdl/sdl_text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <system_error>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_rle_picture.h"

namespace engine::sdl {

namespace {

// Red goes in the top byte and alpha in the lowest: {255, 0, 0, 128} gives 0xFF000080. Make takes
// the colour apart in the same order, so the two must change together.
std::uint32_t Pack(SDL_Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | std::uint32_t{c.a};
}

}  // namespace

const std::u32string& SdlText::VietnameseLetters() {
  static const std::u32string letters =
      U"àáảãạăằắẳẵặâầấẩẫậđèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵ"
      U"ÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬĐÈÉẺẼẸÊỀẾỂỄỆÌÍỈĨỊÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢÙÚỦŨỤƯỪỨỬỮỰỲÝỶỸỴ";
  return letters;
}

std::optional<std::filesystem::path> SdlText::MatchFont(std::string_view family) {
  if (!FcInit()) return std::nullopt;
  // A string_view need not end in a zero byte, which FcNameParse relies on, hence the copy.
  const std::string name(family);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return std::nullopt;
  // Asking for the letters steers the match to a font that has them when the family is missing.
  FcCharSet* wanted = FcCharSetCreate();
  for (char32_t c : VietnameseLetters()) FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  // Both substitutions have to run before FcFontMatch: they apply the configured rules and fill in
  // the properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::optional<std::filesystem::path> found;
  if (match) {
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    // Fontconfig answers with the nearest font even when the family or some letters are missing,
    // so the match counts only if it holds every wanted letter. `file` and `has` belong to
    // `match`, so the path is copied before that is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
        FcCharSetIsSubset(wanted, has)) {
      found = std::filesystem::path(reinterpret_cast<const char*>(file));
    }
    FcPatternDestroy(match);
  }
  // The pattern holds its own reference to the set, so this one is released separately, after the
  // subset test has used it.
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return found;
}

std::optional<std::filesystem::path> SdlText::FindFont(const std::filesystem::path& configured,
                                                       const Resources& resources) {
  if (!configured.empty()) {
    const std::filesystem::path file = configured.is_absolute() ? configured : resources.AssetsDir() / configured;
    // With an error code the test does not throw: a path that cannot be examined counts as
    // missing, and so does a folder.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    Log::Warning("the font file \"" + file.string() + "\" named by the setting fontFile does not exist; "
                 "looking for DejaVu Sans instead");
  }
  return MatchFont("DejaVu Sans");
}

SdlText::SdlText(SDL_Renderer* renderer, std::optional<std::filesystem::path> fontFile) : renderer_(renderer) {
  if (!fontFile) {
    Log::Warning("no font with the Vietnamese letters was found (install fonts-dejavu-core or set fontFile); "
                 "texts are not drawn");
    return;
  }
  // TTF_Init counts its calls, so every instance pairs its own with TTF_Quit.
  if (TTF_Init() != 0) {
    Log::Warning(std::string("the font library did not start: ") + TTF_GetError() + "; texts are not drawn");
    return;
  }
  ttf_ready_ = true;
  font_file_ = *fontFile;
  // Opening one size tries the file out; the font stays in `fonts_` for later use.
  if (!Font(14)) {
    Log::Warning("the font \"" + font_file_.string() + "\" cannot be read: " + TTF_GetError() +
                 "; texts are not drawn");
    // Clearing the name makes hasFont false and Font return early, while `ttf_ready_` stays set so
    // that the destructor still calls TTF_Quit.
    font_file_.clear();
  }
}

SdlText::~SdlText() {
  // No entry was used later than `frame_`, so this limit empties the cache. The textures are
  // destroyed here, so the renderer must still exist.
  Evict(frame_ + 1);
  if (picture_format_) SDL_FreeFormat(picture_format_);
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [size, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();
}

TTF_Font* SdlText::Font(int pixelSize) {
  if (font_file_.empty()) return nullptr;
  const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(font_file_.c_str(), size);
  fonts_[size] = font;  // a failure is kept too, so it is not retried every frame
  return font;
}

const SdlText::Texture* SdlText::Get(std::string_view utf8, int pixelSize, SDL_Color color) {
  return Get(utf8, pixelSize, color, 0, 0);
}

const SdlText::Texture* SdlText::Get(std::string_view utf8, int pixelSize, SDL_Color color, int wrapWidth,
                                     int align, SdlDirectDraw* direct) {
  if (utf8.empty() || !renderer_) return nullptr;
  // Without `direct`, or when its format is unknown, the text is wanted as a texture.
  const Uint32 format = direct ? direct->format() : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const int wrap = std::clamp(wrapWidth, 0, 8192);
  const int alignment = std::clamp(align, 0, 2);
  // The key holds the clamped values, so requests for 160 and 200 pixels share one entry.
  Key key{std::string(utf8), size, Pack(color), wrap, alignment};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    // Room is made before the new entry goes in, and what was used this frame stays, since
    // pointers to it may be in use.
    if (cache_.size() >= kMaxCached || bytes_ > kMaxBytes) Evict(frame_);
    // Tested before the insert, so a size without a font leaves no entry behind.
    if (!Font(size)) return nullptr;
    it = cache_.emplace(std::move(key), Entry{}).first;
  }
  Entry& entry = it->second;
  entry.last_used = frame_;
  // A picture serves only the pixel format it was made for; when the surface's format changes,
  // Make replaces it.
  const bool has = format != SDL_PIXELFORMAT_UNKNOWN ? entry.texture.picture && entry.texture.picture->format() == format
                                                     : entry.texture.texture != nullptr;
  if (!has && !entry.failed) Make(it->first, entry, format != SDL_PIXELFORMAT_UNKNOWN ? direct : nullptr);
  // Either form will do here, even if the one asked for could not be made.
  return entry.texture.texture || entry.texture.picture ? &entry.texture : nullptr;
}

void SdlText::Make(const Key& key, Entry& entry, SdlDirectDraw* direct) {
  TTF_Font* font = Font(std::get<1>(key));
  if (!font) {
    entry.failed = true;
    return;
  }
  const int alignment = std::get<4>(key);
  // Wrapped with no width breaks only at "\n".
  TTF_SetFontWrappedAlign(font, alignment == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
  const std::uint32_t c = std::get<2>(key);
  const SDL_Color color{static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                        static_cast<Uint8>(c)};
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, std::get<0>(key).c_str(), color, static_cast<Uint32>(std::get<3>(key)));
  if (!surface) {
    entry.failed = true;
    return;
  }
  entry.texture.width = surface->w;
  entry.texture.height = surface->h;
  // An entry may gain its second form later, so its old size comes off before the new total is
  // added: a 100 x 20 texture (8000 bytes) joined by a picture of 3000 raises the sum by 3000, not
  // 11000.
  bytes_ -= entry.bytes;
  if (direct) {
    const Uint32 format = direct->format();
    if (!picture_format_ || picture_format_->format != format) {
      if (picture_format_) SDL_FreeFormat(picture_format_);
      picture_format_ = SDL_AllocFormat(format);
    }
    entry.texture.picture = picture_format_ ? SdlRlePicture::Make(surface, *picture_format_, SdlRlePicture::Blend::Texture) : nullptr;
  }
  // The texture also stands in when a picture was wanted but could not be made.
  if (!entry.texture.picture || !direct) {
    if (!entry.texture.texture) {
      entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      if (entry.texture.texture) SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
    }
  }
  SDL_FreeSurface(surface);
  entry.bytes = (entry.texture.texture ? static_cast<std::size_t>(entry.texture.width) *
                                             static_cast<std::size_t>(entry.texture.height) * 4
                                       : 0) +
                (entry.texture.picture ? entry.texture.picture->bytes() : 0);
  bytes_ += entry.bytes;
  // A text with one form is not marked as failed, so a later Get may still try for the other.
  if (!entry.texture.texture && !entry.texture.picture) entry.failed = true;
}

bool SdlText::Copy(const Texture& text, SdlDirectDraw* direct, float x, float y, Uint8 alpha, const SDL_Rect* clip) {
  // A fully transparent copy counts as done, so the caller does not take it for a failure.
  if (alpha == 0) return true;
  // SDL's software renderer cuts a copy's place to whole pixels towards zero.
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  const int left = whole(x), top = whole(y);
  if (direct && text.picture && direct->Copy(text.picture, left, top, clip, alpha)) return true;
  if (!text.texture || !renderer_) return false;
  // Copies recorded earlier have to land before this one, or they would cover the text.
  if (direct) direct->Flush();
  // The texture is shared by every copy of this text, so the alpha of the last copy has to be
  // overwritten each time.
  SDL_SetTextureAlphaMod(text.texture, alpha);
  SDL_Rect src{0, 0, text.width, text.height};
  SDL_FRect dst{x, y, static_cast<float>(text.width), static_cast<float>(text.height)};
  if (clip) {
    SDL_Rect part{};
    const SDL_Rect place{left, top, text.width, text.height};
    if (!SDL_IntersectRect(&place, clip, &part)) return true;
    // Source and target are cut alike, so nothing is scaled: a text 50 wide at x = 10, clipped to
    // 20 up to 40, copies 20 pixels from its column 10.
    src = {part.x - left, part.y - top, part.w, part.h};
    dst = {static_cast<float>(part.x), static_cast<float>(part.y), static_cast<float>(part.w), static_cast<float>(part.h)};
  }
  return SDL_RenderCopyF(renderer_, text.texture, &src, &dst) == 0;
}

void SdlText::Evict(std::int64_t olderThan) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used exactly at `olderThan` stays. Erasing hands back the next iterator, as
    // the erased one is no longer usable.
    if (it->second.last_used < olderThan) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      bytes_ -= it->second.bytes;
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlText::EndFrame() {
  ++frame_;
  // After frame 200 the count is 201 and the limit 81: a text last used in frame 80 goes, one from
  // frame 81 stays.
  Evict(frame_ - kIdleFrames);
}

}  // namespace engine::sdl
