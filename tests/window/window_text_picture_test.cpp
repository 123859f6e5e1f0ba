// Texts on SDL's software renderer in a real window (under Xvfb): copied as run-length coded
// pictures with the other direct draws, they give the pixels of their textures' copies.

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_rle_picture.h"
#include "engine/sdl/sdl_shape_cache.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_ui_renderer.h"
#include "engine/text.h"
#include "tests/window/virtual_display.h"

namespace {

using engine::GameObject;
using engine::sdl::SdlDirectDraw;
using engine::sdl::SdlRlePicture;
using engine::sdl::SdlText;

// The window, the ground texture and each Pixels buffer share this size, so pixel (x, y) is at
// index y * kWidth + x throughout.
constexpr int kWidth = 960;
constexpr int kHeight = 560;

// The window's pixels, ARGB words row by row.
using Pixels = std::vector<Uint32>;

// Each test draws the same thing twice over an identical ground, once through SDL's renderer and
// once through direct_, and compares the two frames read back. SetUp builds the pieces in order of
// dependence: display, video, window, renderer, then what draws with the renderer.
class WindowTextPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before anything is created. TearDown still runs after a skip or a failed
    // assertion, hence its null checks.
    if (windowtest::XvfbMissing()) GTEST_SKIP() << "Xvfb is not installed";
    // The display must be up before SDL's video starts, because the x11 driver connects to it
    // then.
    display_ = std::make_unique<windowtest::VirtualDisplay>();
    ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Keeps SDL from presenting the window's surface through an accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Set only once the subsystem has started, so TearDown never quits one that failed to start.
    video_ = true;
    window_ = SDL_CreateWindow("texts", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    // A ground of many levels, so each blend is tried over many colours.
    ground_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    ASSERT_NE(ground_, nullptr);
    Pixels ground(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The mask wraps each channel into 0..255, negative values included. At (100, 0) red is
        // 700 & 255 = 188, green is (255 - 500) & 255 = 11 and blue is 100.
        const Uint32 r = (x * 7 + y * 3) & 0xff, g = (255 - x * 5 + y) & 0xff, b = (y * 11 + x) & 0xff;
        ground[static_cast<std::size_t>(y) * kWidth + x] = 0xff000000u | (r << 16) | (g << 8) | b;
      }
    }
    SDL_UpdateTexture(ground_, nullptr, ground.data(), kWidth * 4);
    // Without blending the copy replaces what was there, so nothing of an earlier frame shows
    // through in the next comparison.
    SDL_SetTextureBlendMode(ground_, SDL_BLENDMODE_NONE);
    direct_ = std::make_unique<SdlDirectDraw>(renderer_, 2);
    direct_->SetShareAlways(true);  // the bands of the workers, however little is drawn
    ASSERT_TRUE(direct_->available());
    text_ = std::make_unique<SdlText>(renderer_, SdlText::FindFont("", engine_.resources()));
    ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  }
  // Users of the renderer go first: destroying a renderer also destroys its textures, so a texture
  // freed after it would be freed twice. The window and the video follow, and display_ outlives
  // them all as a member.
  void TearDown() override {
    text_.reset();
    direct_.reset();
    if (ground_) SDL_DestroyTexture(ground_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Starts a new frame. The clip is lifted first, or a rectangle left by an earlier draw would
  // confine the ground to it and leave old pixels outside.
  void Ground() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, ground_, nullptr, nullptr);
  }
  // Reading back makes SDL carry out its queued commands first, so the copies made so far are
  // included. EXPECT is used since an ASSERT can't return from a function with a value.
  Pixels Read() {
    Pixels pixels(static_cast<std::size_t>(kWidth) * kHeight);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0);
    return pixels;
  }
  // The largest difference of a colour channel between two frames, and where it is.
  static int MostApart(const Pixels& a, const Pixels& b, int* where = nullptr) {
    // Alpha is left out: the shifts reach blue, green and red only. 0xff102030 against 0xff112230
    // gives 2, from green. Both frames must have the same size. `where` gets the first pixel with
    // the largest difference and is left untouched when the frames are equal.
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff));
        if (d > most) {
          most = d;
          if (where) *where = static_cast<int>(i);
        }
      }
    }
    return most;
  }
  // Counts pixels, not channels, and ignores alpha as MostApart does.
  static int Differing(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xffffff) != (b[i] & 0xffffff);
    return n;
  }
  // A picture of `w` x `h` in `colour` with a see-through rim of two pixels (alpha 90).
  std::shared_ptr<const SdlRlePicture> Block(int w, int h, SDL_Color colour, SDL_Texture** texture) {
    // The picture and the texture come from one surface, so a difference between them on screen
    // comes from how they are drawn. The caller owns the texture and must destroy it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // In a 200 x 60 block the opaque part is x 2..197 and y 2..57.
        const bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
        // The pitch is in bytes, hence the division by 4 for an index of 32-bit words.
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
            SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, rim ? 90 : 255);
      }
    }
    // The picture is encoded for the pixel format that the direct draws report.
    SDL_PixelFormat* format = SDL_AllocFormat(direct_->format());
    auto picture = SdlRlePicture::Make(s, *format, SdlRlePicture::Blend::Texture);
    SDL_FreeFormat(format);
    *texture = SDL_CreateTextureFromSurface(renderer_, s);
    // Blending is set so that the see-through rim mixes with what lies below, as in the picture.
    SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    return picture;
  }

  engine::Engine engine_;
  // Declared before the SDL handles and released after TearDown has closed SDL, so the connection
  // never outlives its display.
  std::unique_ptr<windowtest::VirtualDisplay> display_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* ground_ = nullptr;
  std::unique_ptr<SdlDirectDraw> direct_;
  std::unique_ptr<SdlText> text_;
};

TEST_F(WindowTextPicture, ATextCopiedAsAPictureHasItsTexturesPixelsWithinOneLevel) {
  // Fails early if SDL chose another renderer, since the comparisons are meant for the software
  // one. The name points to the driver's own string, so it remains valid after `info` is gone.
  ASSERT_STREQ([&] {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.name;
  }(), "software");
  struct Case {
    std::string text;
    int size;
    SDL_Color colour;
    int wrap;
    int align;
    float x, y;
    std::optional<SDL_Rect> clip;
    Uint8 alpha = 255;  // copied at, over the text's own
  };
  // The positions include fractions, to try rounding, and negative ones, to try cutting at the
  // left and top edges. The one at (900, 530) has only 60 x 30 pixels of window left.
  const std::vector<Case> cases = {
      {"Bắn cá Việt Nam", 22, {255, 255, 255, 255}, 0, 0, 10.6f, 20.3f, std::nullopt},
      {"Tên đăng nhập chỉ được chứa chữ cái và chữ số", 17, {20, 30, 90, 255}, 150, 1, -7.5f, 60.0f, std::nullopt},
      // The text's own alpha, as the scene's labels carry it.
      {"99910", 30, {255, 200, 0, 140}, 0, 0, 200.2f, -5.7f, std::nullopt},
      {"Đồng ý", 40, {240, 250, 255, 255}, 0, 2, 900.0f, 530.0f, std::nullopt},
      {"Kết nối mạng không ổn định", 20, {250, 120, 40, 255}, 0, 0, 30.0f, 100.0f, SDL_Rect{60, 104, 90, 12}},
      // A text fading in or out.
      {"Mờ dần", 36, {255, 255, 255, 255}, 0, 0, 400.5f, 300.0f, std::nullopt, 128},
      {"Chúc mừng", 26, {90, 200, 255, 220}, 0, 0, 610.0f, 40.0f, SDL_Rect{620, 44, 60, 30}, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Through the renderer: the texture, clipped by the renderer.
    Ground();
    const SdlText::Texture* texture = text_->Get(c.text, c.size, c.colour, c.wrap, c.align);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->texture, nullptr);
    // The modulation stays on the cached texture, so it is set for every case, 255 included. It
    // multiplies the text's own alpha: 220 with 37 gives about 32.
    SDL_SetTextureAlphaMod(texture->texture, c.alpha);
    if (c.clip) SDL_RenderSetClipRect(renderer_, &*c.clip);
    // The destination has the texture's own size, so only the position is fractional and nothing
    // is scaled.
    const SDL_FRect dst{c.x, c.y, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    SDL_RenderCopyF(renderer_, texture->texture, nullptr, &dst);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const Pixels through_renderer = Read();

    // As a picture, recorded with the direct draws: nothing shows before their flush.
    Ground();
    const Pixels ground = Read();
    // The same text and style, now with the direct draws, asks for the picture form. The earlier
    // `texture` pointer is still read below, so this call must leave it valid.
    const SdlText::Texture* picture = text_->Get(c.text, c.size, c.colour, c.wrap, c.align, direct_.get());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->picture, nullptr);
    EXPECT_EQ(picture->width, texture->width);
    EXPECT_EQ(picture->height, texture->height);
    ASSERT_TRUE(text_->Copy(*picture, direct_.get(), c.x, c.y, c.alpha, c.clip ? &*c.clip : nullptr));
    EXPECT_EQ(Differing(Read(), ground), 0) << "recorded, not drawn yet";
    direct_->Flush();
    const Pixels as_picture = Read();

    // Guards the comparison that follows: two frames without any text would match perfectly.
    EXPECT_GT(Differing(as_picture, ground), 20) << "the text shows";
    // An index is turned back into a position for the message: 5000 is x 200, y 5.
    int where = 0;
    EXPECT_LE(MostApart(as_picture, through_renderer, &where), 1)
        << "at " << where % kWidth << "," << where / kWidth;
    // The text copy through the renderer, with a clip, cuts the same way.
    if (c.clip) {
      // Without direct draws Copy goes through the renderer, the same path as the first frame, so
      // here the match must be exact rather than within one level.
      Ground();
      ASSERT_TRUE(text_->Copy(*texture, nullptr, c.x, c.y, c.alpha, &*c.clip));
      EXPECT_EQ(Differing(Read(), through_renderer), 0);
    }
  }
}

TEST_F(WindowTextPicture, ATextOverAPictureAndUnderALaterOneKeepsItsPlaceBetweenThem) {
  SDL_Texture* below_texture = nullptr;
  SDL_Texture* above_texture = nullptr;
  const auto below = Block(200, 60, {30, 140, 60, 255}, &below_texture);
  const auto above = Block(70, 90, {200, 40, 160, 255}, &above_texture);
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);
  const SDL_Color ink{250, 250, 210, 255};
  const std::string words = "Chúc mừng năm mới";
  const float tx = 24.4f, ty = 40.0f;

  Ground();
  const SdlText::Texture* texture = text_->Get(words, 28, ink);
  ASSERT_NE(texture, nullptr);
  SDL_SetTextureAlphaMod(texture->texture, 255);
  // The first block covers x 20..219 and y 30..89, the later one x 120..189 and y 20..109. The
  // text starts on the first and runs into the later one.
  const SDL_Rect below_at{20, 30, 200, 60}, above_at{120, 20, 70, 90};
  SDL_RenderCopy(renderer_, below_texture, nullptr, &below_at);
  const SDL_FRect dst{tx, ty, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  SDL_RenderCopyF(renderer_, texture->texture, nullptr, &dst);
  SDL_RenderCopy(renderer_, above_texture, nullptr, &above_at);
  const Pixels through_renderer = Read();

  Ground();
  const SdlText::Texture* picture = text_->Get(words, 28, ink, 0, 0, direct_.get());
  ASSERT_NE(picture, nullptr);
  // Recorded in the same order as the renderer's copies above. The single flush must keep that
  // order, although text and blocks are recorded through different calls.
  ASSERT_TRUE(direct_->Copy(below, below_at.x, below_at.y));
  ASSERT_TRUE(text_->Copy(*picture, direct_.get(), tx, ty));
  ASSERT_TRUE(direct_->Copy(above, above_at.x, above_at.y));
  direct_->Flush();
  const Pixels direct = Read();

  EXPECT_LE(MostApart(direct, through_renderer), 1);
  // The later picture covers the text where they meet; the text shows over the first one.
  const Uint32 magenta = 0xffc828a0u & 0xffffff;
  int text_over_green = 0, covered = 0, text_pixels_under_magenta = 0;
  // Starts two rows below the text's top and stops before 86, inside the first block's opaque rows
  // 32..87.
  for (int y = 42; y < 42 + texture->height && y < 86; ++y) {
    for (int x = 24; x < 24 + texture->width; ++x) {
      const Uint32 p = direct[static_cast<std::size_t>(y) * kWidth + x] & 0xffffff;
      // The later block without its rim: 120 + 2 = 122 up to 190 - 2 = 188, and 22 up to 108. The
      // rim is left out because text shows through its alpha of 90.
      const bool in_above = x >= 122 && x < 188 && y >= 22 && y < 108;
      if (in_above) {
        ++text_pixels_under_magenta;
        covered += p == magenta;
      } else if (x >= 22 && x < 218 && p != (0x1e8c3cu)) {
        ++text_over_green;
      }
    }
  }
  EXPECT_GT(text_over_green, 50) << "the text is drawn over the first picture";
  // Equality is exact, as an opaque pixel must replace the text entirely.
  EXPECT_EQ(covered, text_pixels_under_magenta) << "the later picture hides the text under it";
  SDL_DestroyTexture(below_texture);
  SDL_DestroyTexture(above_texture);
}

// One cache entry can hold a picture, a texture or both, and each is made at the first request
// that needs it.
TEST_F(WindowTextPicture, ATextKeepsOnlyTheFormsItIsCopiedInCountedByTheirBytesUntilIdle) {
  const SDL_Color white{255, 255, 255, 255};
  const SdlText::Texture* text = text_->Get("Phòng chơi", 24, white, 0, 0, direct_.get());
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->picture, nullptr);
  EXPECT_EQ(text->texture, nullptr) << "no texture for a text copied as a picture";
  EXPECT_EQ(text_->bytes(), text->picture->bytes());
  // Asked for without the direct draws (another renderer, a turned text), its texture is made.
  EXPECT_EQ(text_->Get("Phòng chơi", 24, white), text);
  // The second Get returned the same entry, so the texture appears through the pointer already
  // held.
  ASSERT_NE(text->texture, nullptr);
  EXPECT_EQ(text_->cachedCount(), 1u);
  // The texture counts 4 bytes a pixel, so one of 100 x 30 would add 12000 to the picture's bytes.
  EXPECT_EQ(text_->bytes(), text->picture->bytes() + static_cast<std::size_t>(text->width) * text->height * 4);
  // Runs one frame more than kIdleFrames without asking for the text. The entry is gone
  // afterwards, so `text` must not be read again.
  for (int frame = 0; frame <= SdlText::kIdleFrames; ++frame) text_->EndFrame();
  EXPECT_EQ(text_->cachedCount(), 0u);
  EXPECT_EQ(text_->bytes(), 0u);
}

// The interface's texts (wrapped, aligned, inside a mask, a field's long text) come out the same
// copied as pictures through the shape cache's direct draws or as textures.
TEST_F(WindowTextPicture, TheInterfacesTextsAsPicturesMatchTheirTextures) {
  // Matches the camera to the window, so that the layout's units are the window's pixels.
  engine_.camera().SetScreenSize(kWidth, kHeight);
  GameObject& canvas = engine_.activeScene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // Positions are offsets from the parent's centre with y upwards. "View" at (110, -20) has its
  // centre at x 480 + 110 = 590 and y 280 + 20 = 300 from the top. Its 120 x 36 size then gives x
  // 530..650 and y 282..318.
  auto element = [&](const char* name, GameObject* parent, float x, float y, float w, float h) -> GameObject& {
    GameObject& o = engine_.activeScene().CreateObject(name, parent);
    o.AddComponent<engine::RectTransform>(w, h).anchoredPosition = {x, y};
    return o;
  };
  auto& title = element("txtTitle", &canvas, 0.0f, 80.0f, 300.0f, 40.0f).AddComponent<engine::Text>();
  title.text = "Đăng nhập";
  title.fontSize = 30;
  title.color = {1.0f, 0.9f, 0.3f, 1.0f};
  auto& note = element("txtNote", &canvas, -60.0f, 10.0f, 200.0f, 90.0f).AddComponent<engine::Text>();
  note.text = "Tên đăng nhập chỉ được chứa chữ cái và chữ số, không được có ký tự đặc biệt";
  note.fontSize = 16;
  note.alignment = engine::TextAnchor::UpperLeft;
  note.color = {0.9f, 0.95f, 1.0f, 1.0f};
  GameObject& view = element("View", &canvas, 110.0f, -20.0f, 120.0f, 36.0f);
  view.AddComponent<engine::RectMask>();
  // At 90 high and 10 below the view's centre, this spans y 265..355, well beyond the mask on both
  // sides, so the mask has lines to cut.
  auto& rows = element("txtRows", &view, 0.0f, -10.0f, 120.0f, 90.0f).AddComponent<engine::Text>();
  rows.text = "Hàng một\nHàng hai\nHàng ba\nHàng bốn";
  rows.fontSize = 18;
  rows.color = {0.6f, 1.0f, 0.7f, 1.0f};
  // A faded text too.
  auto& faded = element("txtFaded", &canvas, 100.0f, 50.0f, 140.0f, 30.0f).AddComponent<engine::Text>();
  faded.text = "Mờ dần";
  faded.fontSize = 20;
  faded.color = {1.0f, 1.0f, 1.0f, 0.5f};
  GameObject& input = element("inputUser", &canvas, -40.0f, -80.0f, 120.0f, 30.0f);
  input.AddComponent<engine::InputField>().SetText("nguoichoi_rat_dai_1234567890");
  // No other step runs between the two draws below, so both show the same state of the scene.
  engine_.Step();

  // A local of the test, so it is destroyed before TearDown destroys the renderer it uses.
  engine::sdl::SdlShapeCache cache(renderer_, 2);
  cache.direct().SetShareAlways(true);
  engine::sdl::SdlUiRenderer::Options options;
  options.shapes = &cache;
  Ground();
  const Pixels ground = Read();
  // The test doesn't flush here: Draw must have put its recorded pictures on the target by the
  // time it returns.
  engine::sdl::SdlUiRenderer::Draw(renderer_, engine_, *text_, options);
  const Pixels as_pictures = Read();
  Ground();
  // Without a shape cache in the options, the texts go through their textures.
  engine::sdl::SdlUiRenderer::Draw(renderer_, engine_, *text_);
  const Pixels as_textures = Read();

  EXPECT_GT(Differing(as_pictures, ground), 500) << "the texts show";
  int where = 0;
  EXPECT_LE(MostApart(as_pictures, as_textures, &where), 1) << "at " << where % kWidth << "," << where / kWidth;
  // Nothing of the masked rows outside their view (x 530..650, y 282..318 from the top).
  int outside = 0;
  // These rows take in the whole height of the masked text, 265..355, but start below the faded
  // text, which shares these columns and ends at y 245.
  for (int y = 250; y < 360; ++y) {
    for (int x = 530; x < 650; ++x) {
      // Rows 281 and 318 are skipped too, which leaves one pixel of slack at each edge of the
      // mask.
      if (y >= 281 && y <= 318) continue;
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      outside += (as_pictures[i] & 0xffffff) != (ground[i] & 0xffffff);
    }
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
