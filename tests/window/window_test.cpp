// The window backend: input translation, drawing on SDL's software renderer, texts, audio mixing,
// and the real window under a virtual X server (Xvfb), in-process and as the game itself.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio_source.h"
#include "engine/sdl/sdl_ui_renderer.h"
#include "engine/toggle.h"
#include "engine/text.h"
#include "engine/rect_transform.h"
#include "engine/input_field.h"
#include "engine/image.h"
#include "engine/canvas.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "content/button_looks.h"
#include "content/chat_panel.h"
#include "content/ui_kit.h"
#include "content/sprite_looks.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_shape_cache.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sprite_figure.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "tests/window/virtual_display.h"
#include "tests/support/dev_game_server.h"
#include "tests/support/temp_dir.h"

namespace {

using windowtest::VirtualDisplay;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::sdl::DrawItem;
using engine::sdl::PlaceholderShape;

// The game's figures, as the content registers them for the window.
const engine::Resources& GameLooks() {
  // The lambda runs once, at the first call, and later calls return the same object. It is made
  // with new and not deleted, so the reference stays valid until the process ends, whatever order
  // other statics are destroyed in.
  static const engine::Resources* looks = [] {
    auto* resources = new engine::Resources;
    content::SpriteLooks::Register(*resources);
    return resources;
  }();
  return *looks;
}
using engine::sdl::SdlAudio;
using engine::sdl::SdlInput;
using engine::sdl::SdlRenderer;
using engine::sdl::SdlText;
using engine::sdl::SdlWindow;

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Helpers

using testsupport::TempDir;

// Compares channel by channel and ignores alpha. The Uint8 channels are promoted to int before the
// subtraction, so a smaller minus a larger value does not wrap. With the default tolerance (100,
// 50, 0) matches (102, 50, 0) but not (103, 50, 0); a tolerance of 0 asks for the exact colour.
bool SameColor(SDL_Color a, SDL_Color b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Multiplies the three colour channels and keeps alpha: 200 at a factor of 0.45 becomes 90. The
// factor has to lie in 0..1, since a larger one can bring a channel past what Uint8 holds.
SDL_Color Scaled(SDL_Color c, float factor) {
  auto f = [&](Uint8 v) { return static_cast<Uint8>(std::lround(v / 255.0f * factor * 255.0f)); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

// std::system hands the line to the shell, where command -v returns 0 if the name resolves to
// something that can be run. The name goes into that line unquoted, so it has to be one plain
// word.
bool CommandExists(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// A mono or stereo 16-bit PCM file holding one constant value.
void WriteWav(const fs::path& file, int rate, int channels, double seconds, float value) {
  // An ofstream does not create folders, so without this the writes below would go nowhere when
  // the sound or music folder is new.
  fs::create_directories(file.parent_path());
  // A frame is one sample per channel, and a fraction of a frame is dropped. 22050 Hz for 0.1 s
  // gives 2205 frames, which in mono are 4410 data bytes; 48000 Hz for 2 s in stereo gives 96000
  // frames and 384000 bytes.
  const auto frames = static_cast<std::uint32_t>(rate * seconds);
  const std::uint32_t data_bytes = frames * static_cast<std::uint32_t>(channels) * 2;
  std::ofstream out(file, std::ios::binary);
  // Numbers are written as they lie in memory. RIFF fields are little-endian, so the header comes
  // out right on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 24 for the format chunk with
  // its header and 8 for the data chunk's header make 36, then the samples.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  // The length of the format chunk for plain PCM, followed by format tag 1, which means
  // uncompressed PCM.
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame. For 48000 Hz stereo these are 192000 and 4; they have
  // to agree with the rate, the channels and the 16 bits a sample, because a reader may work out
  // positions from them.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  // Full scale is 32767, so 0.5 becomes 16384 and 0.25 becomes 8192. The value has to stay within
  // -1..1 to fit a 16-bit sample.
  const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0f));
  for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i) {
    out.write(reinterpret_cast<const char*>(&sample), 2);
  }
}

// The pixels of a PNG file as RGB colours, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<SDL_Color> pixels;
  // Exact by default, which suits flat fills. Edges that are smoothed into their surroundings need
  // a tolerance to be counted.
  std::size_t Count(SDL_Color c, int tolerance = 0) const {
    return static_cast<std::size_t>(
        std::count_if(pixels.begin(), pixels.end(), [&](SDL_Color p) { return SameColor(p, c, tolerance); }));
  }
};

// Returns nullopt both when the file is missing or cannot be decoded and when the conversion
// fails, so a caller can assert on the result before it reads a size. The surfaces are freed on
// each of these paths.
std::optional<Picture> ReadPicture(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return std::nullopt;
  // RGBA32 names the order of the bytes in memory, whatever the host's byte order and the file's
  // own format. That is why the loop below can take bytes 0, 1 and 2 of a pixel as red, green and
  // blue.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return std::nullopt;
  Picture picture;
  picture.width = rgb->w;
  picture.height = rgb->h;
  for (int y = 0; y < rgb->h; ++y) {
    // Rows are pitch bytes apart, which can be more than 4 * width, so each row is found from the
    // pitch. The file's alpha is then dropped and 255 stored in its place.
    const auto* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < rgb->w; ++x) picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], 255});
  }
  SDL_FreeSurface(rgb);
  return picture;
}

// ---------------------------------------------------------------------------------------------
// Input

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  // SDL_Event is a union; clearing it first leaves the fields not set below at zero instead of
  // holding whatever was on the stack. The `which` field tells a mouse from SDL_TOUCH_MOUSEID, the
  // id SDL gives to mouse events it makes from touches.
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0..1 from the top left, not as pixels.
// The touch device is fixed at 1, so such a finger is found under the key {1, finger} in the
// translator's fingers().
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Fills in the keycode and the repeat flag and leaves the scancode at zero, so the tests built on
// it exercise a translation by keycode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

TEST(WindowInput, KeysMapToTheGameKeys) {
  // Several system keys may stand for one game key, such as Escape and the Android back key. A key
  // the game has no use for maps to nullopt rather than to some default.
  const std::pair<SDL_Keycode, std::optional<Key>> cases[] = {
      {SDLK_ESCAPE, Key::Escape},  {SDLK_AC_BACK, Key::Escape},      {SDLK_END, Key::End},
      {SDLK_RETURN, Key::Return},  {SDLK_RETURN2, Key::Return},      {SDLK_KP_ENTER, Key::KeypadEnter},
      {SDLK_SPACE, Key::Space},    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
      {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},           {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},    {SDLK_a, std::nullopt},           {SDLK_HOME, std::nullopt},
  };
  for (const auto& [code, key] : cases) {
    SCOPED_TRACE(SDL_GetKeyName(code));
    EXPECT_EQ(SdlInput::KeyFor(code), key);
  }
}

TEST(WindowInput, KeyEventsReachTheFrameAndRepeatsMakeNoNewPress) {
  SdlInput translate;
  Input input;
  translate.Handle(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), input);
  // Handled events become readable at BeginFrame, and EndFrame closes the frame, after which
  // "down" and "up" no longer report the old change. The tests below keep to this order: handle,
  // begin, look, end.
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::KeypadEnter));
  input.EndFrame();
  // The system repeats a held key; a release and a repeat in one frame must not read as a press.
  translate.Handle(KeyEvent(SDL_KEYUP, SDLK_KP_ENTER), input);
  translate.Handle(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, 1), input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::KeypadEnter));
  EXPECT_FALSE(input.GetKeyDown(Key::KeypadEnter));
  EXPECT_FALSE(input.GetKey(Key::KeypadEnter));
}

TEST(WindowInput, TheMouseIsPointerMinusOneInDrawablePixelsFromTheBottom) {
  SdlInput translate;
  // A high-density display: two drawable pixels per window point.
  translate.SetViewport(480, 280, 960, 560);
  Input input;
  translate.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown(Input::kMouse));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // A position is the centre of the window point, scaled to drawable pixels, with y counted from
  // the bottom. Point (10, 20) at two pixels a point gives x = 10.5 * 2 = 21 and y = 560 - 20.5 *
  // 2 = 519.
  EXPECT_FLOAT_EQ(input.PointerPosition(Input::kMouse).x, 21.0f);
  EXPECT_FLOAT_EQ(input.PointerPosition(Input::kMouse).y, 519.0f);
  input.EndFrame();

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 479;
  motion.motion.y = 0;
  translate.Handle(motion, input);
  translate.Handle(MouseButton(SDL_MOUSEBUTTONUP, 479, 0), input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerUp(Input::kMouse));
  // The last column and the first row stay inside the drawable area: 479.5 * 2 = 959, and 560 -
  // 0.5 * 2 = 559.
  EXPECT_FLOAT_EQ(input.mousePosition().x, 959.0f);
  EXPECT_FLOAT_EQ(input.mousePosition().y, 559.0f);
}

TEST(WindowInput, OtherButtonsAndMouseEventsMadeFromTouchesPressNothing) {
  SdlInput translate;
  Input input;
  translate.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), input);
  // SDL can report a touch a second time as a left click. The finger already arrives as a finger
  // event, so taking this one too would press two pointers for one touch.
  translate.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input);
  input.BeginFrame();
  EXPECT_FALSE(input.GetPointer(Input::kMouse));
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(WindowInput, TheWheelTurnsInNotchesForOneFrameWhicheverWayTheSystemCountsThem) {
  SdlInput translate;
  Input input;
  auto wheel = [](int x, int y, Uint32 direction, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    e.wheel.which = which;
    return e;
  };
  // Handle reports that it took the event. The two turns before BeginFrame belong to the same
  // frame and are summed: -2 and -1 give -3.
  EXPECT_TRUE(translate.Handle(wheel(0, -2, SDL_MOUSEWHEEL_NORMAL), input));
  translate.Handle(wheel(0, -1, SDL_MOUSEWHEEL_NORMAL), input);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, -3.0f) << "the turns of a frame add up";
  input.EndFrame();
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 0.0f) << "one frame only";
  input.EndFrame();
  // A system that counts the other way round ("natural" scrolling) turns the same way for the game.
  translate.Handle(wheel(1, 2, SDL_MOUSEWHEEL_FLIPPED), input);
  // A wheel made from a touch turns nothing.
  translate.Handle(wheel(0, 5, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), input);
  input.BeginFrame();
  // The flipped turn (1, 2) is negated to (-1, -2). Had the touch-made turn of 5 been counted as
  // well, y would be 3 instead of -2.
  EXPECT_FLOAT_EQ(input.mouseScrollDelta().x, -1.0f);
  EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, -2.0f);
}

TEST(WindowInput, FingersTakeTheLowestFreeIdsFromZero) {
  SdlInput translate;
  translate.SetViewport(960, 560, 960, 560);
  Input input;
  translate.Handle(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), input);
  translate.Handle(Finger(SDL_FINGERDOWN, 502, 0.75f, 0.0f), input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown(0));
  EXPECT_TRUE(input.GetPointerDown(1));
  // Fractions are scaled by the viewport and y is turned round: 0.25 * 960 = 240, and 0.5 from the
  // top is 560 - 280 = 280 from the bottom. The second finger, at the very top, has y = 560.
  EXPECT_FLOAT_EQ(input.PointerPosition(0).x, 240.0f);
  EXPECT_FLOAT_EQ(input.PointerPosition(0).y, 280.0f);
  EXPECT_FLOAT_EQ(input.PointerPosition(1).y, 560.0f);
  EXPECT_EQ(input.touchCount(), 2);
  input.EndFrame();

  translate.Handle(Finger(SDL_FINGERMOTION, 501, 0.5f, 1.0f), input);
  translate.Handle(Finger(SDL_FINGERUP, 501, 0.5f, 1.0f), input);
  input.BeginFrame();
  // The finger moved and lifted within one frame. Its last position has to stay readable in the
  // frame of the release, because that is where a drag or click is judged to end: 0.5 * 960 = 480
  // and the bottom edge, 0.
  EXPECT_TRUE(input.GetPointerUp(0));
  EXPECT_FLOAT_EQ(input.PointerPosition(0).x, 480.0f);
  EXPECT_FLOAT_EQ(input.PointerPosition(0).y, 0.0f);
  input.EndFrame();

  // The freed id 0 goes to the next finger; finger 502 keeps id 1.
  translate.Handle(Finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f), input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown(0));
  EXPECT_TRUE(input.GetPointer(1));
  EXPECT_FALSE(input.GetPointer(2));
  ASSERT_EQ(translate.fingers().size(), 2u);
  // The map is keyed by touch device and finger, as SDL's finger ids can be any numbers, and its
  // values are the small pointer ids the game sees. The entry for finger 501 is gone, so two
  // remain.
  EXPECT_EQ(translate.fingers().at({1, 503}), 0);
  EXPECT_EQ(translate.fingers().at({1, 502}), 1);
}

TEST(WindowInput, ReleaseAllLetsGoOfEverythingHeldThroughIt) {
  SdlInput translate;
  Input input;
  // Something held by other means (a test's injected press) is left alone.
  input.PressKey(Key::Space);
  translate.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), input);
  translate.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), input);
  translate.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), input);
  // One whole frame passes while everything is held, so the presses are old by the time of
  // ReleaseAll and the next frame shows plain releases.
  input.BeginFrame();
  input.EndFrame();
  translate.ReleaseAll(input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::Return));
  EXPECT_TRUE(input.GetPointerUp(Input::kMouse));
  EXPECT_TRUE(input.GetPointerUp(0));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_TRUE(translate.fingers().empty());
}

TEST(WindowEvents, OnlyMinimisingAndTheBackgroundPause) {
  auto window_event = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  auto app_event = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  // The outer value is the case's name; the inner pair is the event and the expected answer. True
  // asks to pause and false to resume, while nullopt leaves the pause state as it is, which is
  // different from false: losing the focus must not resume a paused game.
  const std::pair<const char*, std::pair<SDL_Event, std::optional<bool>>> cases[] = {
      {"minimised", {window_event(SDL_WINDOWEVENT_MINIMIZED), true}},
      {"restored", {window_event(SDL_WINDOWEVENT_RESTORED), false}},
      {"to the background", {app_event(SDL_APP_WILLENTERBACKGROUND), true}},
      {"back to the foreground", {app_event(SDL_APP_DIDENTERFOREGROUND), false}},
      {"focus lost", {window_event(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt}},
      {"hidden", {window_event(SDL_WINDOWEVENT_HIDDEN), std::nullopt}},
      {"resized", {window_event(SDL_WINDOWEVENT_RESIZED), std::nullopt}},
      {"quit", {app_event(SDL_QUIT), std::nullopt}},
  };
  for (const auto& [name, c] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SdlWindow::PauseChange(c.first), c.second);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing on the software renderer (no display needed)

class WindowDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 200;

  // Builds the drawing target in one of two ways and leaves surface_ pointing at the memory where
  // the pixels land, so the tests can read them directly. On screen the order matters: the X
  // server has to run and the hints have to be set before SDL's video starts. A failed step
  // returns early with the later members still null.
  void SetUp() override {
    if (OnScreen()) {
      // SDL's software renderer on a real window's surface, where pictures are copied straight.
      if (windowtest::XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed";
      display_ = std::make_unique<VirtualDisplay>();
      ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
      // Turns off acceleration of the window's surface, so its pixels stay in ordinary memory that
      // the renderer writes and the tests read.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
      video_ = true;
      window_ = SDL_CreateWindow("drawing", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
      ASSERT_NE(window_, nullptr) << SDL_GetError();
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      ASSERT_NE(renderer_, nullptr) << SDL_GetError();
      // This surface belongs to the window, unlike the one made in the other branch. TearDown
      // therefore must not free it.
      surface_ = SDL_GetWindowSurface(window_);
    } else {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(surface_, nullptr);
      renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ASSERT_NE(renderer_, nullptr);
    engine_.camera().SetScreenSize(kWidth, kHeight);
    // Half the screen's height in world units. 200 pixels show 10 units, so the 400 pixels of
    // width show 20: the visible world runs from -10 to 10 in x and from -5 to 5 in y, and the
    // positions in the tests are chosen within that.
    engine_.camera().SetOrthographicSize(5.0f);  // 20 pixels a world unit
    engine_.camera().SetPosition({0.0f, 0.0f, -10.0f});
    // The game's figures: the drawings below use the game's sprite names.
    content::SpriteLooks::Register(engine_.resources());
    // Made before the scene's renderer, which is handed a reference to it and so must not outlive
    // it.
    text_ = std::make_unique<SdlText>(renderer_, SdlText::FindFont("", engine_.resources()));
    scene_ = std::make_unique<SdlRenderer>(renderer_, engine_.resources(), *text_);
  }
  // Runs after a SetUp that failed or skipped too, hence the null checks. The order is the reverse
  // of the making: what draws through the renderer goes before the renderer, the renderer before
  // its window or surface, and the virtual display last, once SDL has let go of it.
  void TearDown() override {
    scene_.reset();
    text_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
      SDL_DestroyWindow(window_);  // its surface with it
    } else if (surface_) {
      SDL_FreeSurface(surface_);
    }
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    display_.reset();
  }
  virtual bool OnScreen() const { return false; }
  // A member of the base fixture so that both the memory and the on-screen test can run the same
  // checks; its expectations differ by OnScreen().
  void ExpectAShrinkingFishLooksAsItsPictureWould();

  void Draw() {
    scene_->Draw(engine_);
    // SDL may hold drawing commands back in a batch. Flushing carries them out, so that the
    // surface holds the finished frame when Pixel reads it.
    SDL_RenderFlush(renderer_);
  }
  // Reads one pixel of the surface, row 0 at the top. The coordinates are not checked, so they
  // must lie within the surface. The surface's own format does the decoding, which keeps this
  // right for a window's surface as well; memcpy avoids reading the bytes through a pointer of
  // another type.
  SDL_Color Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + 4 * x, 4);
    SDL_Color c{};
    SDL_GetRGB(value, surface_->format, &c.r, &c.g, &c.b);
    c.a = 255;
    return c;
  }
  // Screen points count y from the bottom while the surface's rows count from the top, so y is
  // turned round. World (5, 0) is screen point (300, 100) and so pixel (300, 100). The point has
  // to be inside the view: the bottom edge, y = -5, would already give row 200, one past the last.
  SDL_Color At(float worldX, float worldY) const {
    const engine::Vector3 p = engine_.camera().WorldToScreenPoint({worldX, worldY, 0.0f});
    return Pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(kHeight - p.y)));
  }
  // Pixels that are not the sea, within the rows y0..y1 (from the top).
  std::vector<std::pair<int, int>> Marked(int y0 = 0, int y1 = kHeight - 1) const {
    std::vector<std::pair<int, int>> marked;
    for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // An exact comparison, so even a faint smoothed edge counts as drawn. The pairs hold x
        // first and then y, and are listed row by row.
        if (!SameColor(Pixel(x, y), SdlRenderer::kSeaColor, 0)) marked.emplace_back(x, y);
      }
    }
    return marked;
  }
  // The object starts without a position of its own being set, so sprites overlap at the centre
  // unless a test moves them. The returned reference is good as long as the object lives.
  SpriteRenderer& Sprite(const std::string& name, const std::string& sprite, Vector2 size, int order = 0) {
    GameObject& o = engine_.activeScene().CreateObject(name);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = sprite;
    s.size = size;
    s.sortingOrder = order;
    return s;
  }

  Engine engine_;
  std::unique_ptr<VirtualDisplay> display_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlText> text_;
  std::unique_ptr<SdlRenderer> scene_;
};

// The same drawing on a window's surface under Xvfb.
class WindowDrawingOnScreen : public WindowDrawing {
 protected:
  bool OnScreen() const override { return true; }
};

TEST_F(WindowDrawing, AnEmptySceneIsAllSea) {
  Draw();
  EXPECT_TRUE(Marked().empty());
}

TEST_F(WindowDrawing, APlaceholderTakesItsKindsColourWhenWhiteElseItsOwn) {
  Sprite("panel", "gui/panel", {2, 2}).gameObject().SetPosition({-5, 0, 0});
  Sprite("red", "gui/panel", {2, 2}).color = {1, 0, 0, 1};
  engine_.Find("red")->SetPosition({5, 0, 0});
  Sprite("glass", "gui/panel", {2, 2}).color = {1, 0, 0, 0.5f};
  Draw();
  EXPECT_TRUE(SameColor(At(-5, 0), SdlRenderer::PlaceholderColor(GameLooks(), "gui/panel"))) << Describe(At(-5, 0));
  EXPECT_TRUE(SameColor(At(5, 0), {255, 0, 0, 255})) << Describe(At(5, 0));
  // Half transparent: half the sea shows through.
  const SDL_Color sea = SdlRenderer::kSeaColor;
  // At alpha 0.5 each channel is the mean of red and the sea: (r + 255) / 2 for red and half the
  // sea's value for the other two. The tolerance of 3 takes up rounding in the division and in the
  // blending.
  const SDL_Color blend{static_cast<Uint8>((sea.r + 255) / 2), static_cast<Uint8>(sea.g / 2),
                        static_cast<Uint8>(sea.b / 2), 255};
  EXPECT_TRUE(SameColor(At(0, 0), blend, 3)) << Describe(At(0, 0));
  // Outside the rectangles: the sea.
  EXPECT_TRUE(SameColor(At(-7, 3), sea, 0));
}

TEST_F(WindowDrawing, HigherSortingOrdersDrawOnTopAndEqualOrdersKeepSceneOrder) {
  SpriteRenderer& a = Sprite("a", "gui/a", {2, 2}, 5);
  a.color = {1, 0, 0, 1};
  Sprite("b", "gui/b", {2, 2}, 1).color = {0, 1, 0, 1};
  SpriteRenderer& c = Sprite("c", "gui/c", {2, 2}, 5);
  c.color = {0, 0, 1, 1};
  GameObject& kept = engine_.activeScene().CreateObject("kept");
  auto& k = kept.AddComponent<SpriteRenderer>();
  k.sprite = "gui/kept";
  k.size = {1, 1};
  k.sortingOrder = 5;
  k.color = {1, 1, 0, 1};
  // Moves the object out of the active scene into the kept objects. It has the same order, 5, as
  // "a" and "c", so its place in the list below shows how ties between the two groups are settled.
  engine_.DontDestroyOnLoad(kept);
  kept.SetPosition({3, 0, 0});
  a.gameObject().SetPosition({3, 0, 0});

  // The kept objects come after the active scene at equal orders.
  const std::vector<DrawItem> list = SdlRenderer::CollectDrawList(engine_);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].component, engine_.Find("b")->GetComponent<SpriteRenderer>());
  EXPECT_EQ(list[1].component, &a);
  EXPECT_EQ(list[2].component, &c);
  EXPECT_EQ(list[3].component, &k);

  Draw();
  // With "a" moved to x = 3, the centre holds green "b" of order 1 and blue "c" of order 5, and
  // blue wins.
  EXPECT_TRUE(SameColor(At(0, 0), {0, 0, 255, 255})) << Describe(At(0, 0));
  EXPECT_TRUE(SameColor(At(3, 0), {255, 255, 0, 255})) << Describe(At(3, 0));
  // At x = 3 red "a" covers 2..4 and yellow "kept" covers 2.5..3.5 on top of it. At 3.8 the yellow
  // has ended and the red below it shows.
  EXPECT_TRUE(SameColor(At(3.8f, 0), {255, 0, 0, 255})) << Describe(At(3.8f, 0));

  c.SetEnabled(false);
  Draw();
  EXPECT_TRUE(SameColor(At(0, 0), {0, 255, 0, 255})) << "a disabled renderer is not drawn";
  engine_.Find("b")->SetActive(false);
  Draw();
  EXPECT_TRUE(SameColor(At(0, 0), SdlRenderer::kSeaColor, 0)) << "an inactive object is not drawn";
}

// Negative orders come first, the extremes included, and equal orders keep scene order.
TEST_F(WindowDrawing, TheDrawListIsInOrderForNegativeAndExtremeOrdersToo) {
  // With the smallest and largest int present, an order taken from the difference of two values
  // would overflow and sort wrongly. The repeated 3, -2 and 0 show whether ties keep their place.
  const int orders[] = {3, -2, 0, -2, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1};
  std::vector<const SpriteRenderer*> made;
  for (std::size_t i = 0; i < std::size(orders); ++i) {
    made.push_back(&Sprite("s" + std::to_string(i), "gui/s", {1, 1}, orders[i]));
  }
  std::vector<const SpriteRenderer*> expected = made;
  // A stable sort is the reference, since a plain one may swap equal orders. By index in `orders`
  // the expected list is 5, 1, 3, 8, 2, 7, 0, 4, 6.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  const std::vector<DrawItem> list = SdlRenderer::CollectDrawList(engine_);
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].component, expected[i]) << i;
}

// Covers four reasons to be left out of the list: a sprite without a name, a text without
// characters, a stopped particle system and a child whose parent is inactive. Once the text and
// the particles have something to show they appear, in scene order, while the other two stay out.
TEST_F(WindowDrawing, ARendererWithNothingToShowIsNotListed) {
  Sprite("nameless", "", {2, 2});
  GameObject& text = engine_.activeScene().CreateObject("text");
  text.AddComponent<engine::TextMesh>();  // no text yet
  GameObject& spray = engine_.activeScene().CreateObject("spray");
  auto& particles = spray.AddComponent<engine::ParticleSystem>();
  particles.Stop();
  GameObject& parent = engine_.activeScene().CreateObject("hidden");
  GameObject& child = engine_.activeScene().CreateObject("child", &parent);
  child.AddComponent<SpriteRenderer>().sprite = "gui/child";
  parent.SetActive(false);
  EXPECT_TRUE(SdlRenderer::CollectDrawList(engine_).empty());
  particles.Play();
  text.GetComponent<engine::TextMesh>()->text = "12";
  const std::vector<DrawItem> list = SdlRenderer::CollectDrawList(engine_);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list[1].kind, DrawItem::Kind::Particles);
}

// A fish's placeholder has its eye near the head (+x); mirroring and turning carry the eye along.
TEST_F(WindowDrawing, AFishIsMirroredByANegativeScaleAndTurnedByItsRotation) {
  struct Case {
    const char* name;
    float scaleX;
    float degrees;
    Vector2 eye;    // where the eye is, in world units
    Vector2 other;  // the same spot on the other side, where it is not
  };
  // The eye sits at (0.33, 0.1) of an 8 x 4 rectangle.
  const Case cases[] = {
      {"as drawn", 1, 0, {2.64f, 0.4f}, {-2.64f, 0.4f}},
      {"mirrored", -1, 0, {-2.64f, 0.4f}, {2.64f, 0.4f}},
      {"turned a quarter", 1, 90, {-0.4f, 2.64f}, {-0.4f, -2.64f}},
  };
  const SDL_Color body = SdlRenderer::PlaceholderColor(GameLooks(), "fish/old_fish3");
  // The eye is the body's colour darkened to 0.45, so it can be told from the body without naming
  // a colour here. On the other side the wide tolerance of 20 makes the check strict: nothing
  // there may even come near the eye's colour.
  const SDL_Color eye = Scaled(body, 0.45f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer& fish = Sprite(std::string("fish ") + c.name, "fish/old_fish3", {8, 4});
    fish.gameObject().SetLocalScale({c.scaleX, 1, 1});
    fish.gameObject().SetLocalEulerZ(c.degrees);
    Draw();
    EXPECT_TRUE(SameColor(At(c.eye.x, c.eye.y), eye)) << Describe(At(c.eye.x, c.eye.y));
    EXPECT_FALSE(SameColor(At(c.other.x, c.other.y), eye, 20)) << Describe(At(c.other.x, c.other.y));
    // The fish of one case has to be gone before the next is drawn at the same place. The Step
    // after Destroy lets the removal take effect.
    engine_.Destroy(fish.gameObject());
    engine_.Step();
  }
}

TEST_F(WindowDrawing, AnImageUnderTheAssetsIsDrawnInsteadOfThePlaceholder) {
  TempDir assets;
  fs::create_directories(assets.path() / "fish");
  // 16 x 8 texels: red on the left half, green on the right.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(image, nullptr);
  for (int y = 0; y < 8; ++y) {
    auto* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
    for (int x = 0; x < 16; ++x) {
      const Uint8 texel[] = {static_cast<Uint8>(x < 8 ? 255 : 0), static_cast<Uint8>(x < 8 ? 0 : 255), 0, 255};
      std::memcpy(row + 4 * x, texel, 4);
    }
  }
  ASSERT_EQ(IMG_SavePNG(image, (assets.path() / "fish" / "old_fish3.png").c_str()), 0);
  SDL_FreeSurface(image);
  // Set only after the file exists; from here on a sprite's name is looked up as a picture under
  // this folder, here fish/old_fish3.png for "fish/old_fish3".
  engine_.resources().SetAssetsDir(assets.path());

  SpriteRenderer& fish = Sprite("fish", "fish/old_fish3", {8, 4});
  Draw();
  // The frame's counts tell the two ways of drawing apart: `images` for sprites drawn from a file
  // and `sprites` for placeholders. Together with the colours they show that the file replaced the
  // placeholder and was not drawn on top of it.
  EXPECT_EQ(scene_->lastStats().images, 1);
  EXPECT_EQ(scene_->lastStats().sprites, 0);
  // The picture's 16 texels cover 160 pixels, ten each, and its colours meet at x = 0. Sampling at
  // -2 and 2 stays four texels away from that seam, where scaling could mix red and green.
  EXPECT_TRUE(SameColor(At(-2, 0), {255, 0, 0, 255}, 10)) << Describe(At(-2, 0));
  EXPECT_TRUE(SameColor(At(2, 0), {0, 255, 0, 255}, 10)) << Describe(At(2, 0));

  fish.gameObject().SetLocalScale({-1, 1, 1});
  Draw();
  EXPECT_TRUE(SameColor(At(-2, 0), {0, 255, 0, 255}, 10)) << Describe(At(-2, 0));
  EXPECT_TRUE(SameColor(At(2, 0), {255, 0, 0, 255}, 10)) << Describe(At(2, 0));

  // A quarter turn counter-clockwise puts the image's left side at the bottom.
  fish.gameObject().SetLocalScale({1, 1, 1});
  fish.gameObject().SetLocalEulerZ(90);
  Draw();
  EXPECT_TRUE(SameColor(At(0, -2), {255, 0, 0, 255}, 10)) << Describe(At(0, -2));
  EXPECT_TRUE(SameColor(At(0, 2), {0, 255, 0, 255}, 10)) << Describe(At(0, 2));
  // Turned, the 8 x 4 fish reaches from -2 to 2 in x and from -4 to 4 in y, so x = -3 must be
  // untouched sea.
  EXPECT_TRUE(SameColor(At(-3, 0), SdlRenderer::kSeaColor, 0)) << "4 units wide once turned";
  fish.gameObject().SetLocalEulerZ(0);

  // A sprite without a file of its own keeps its placeholder.
  Sprite("other", "fish/old_fish4", {2, 2}).gameObject().SetPosition({7, 3, 0});
  Draw();
  EXPECT_EQ(scene_->lastStats().images, 1);
  EXPECT_EQ(scene_->lastStats().sprites, 1);
}

TEST_F(WindowDrawing, ASpriteOffTheScreenIsSkipped) {
  Sprite("far", "fish/old_fish1", {2, 1}).gameObject().SetPosition({40, 0, 0});
  Sprite("edge", "fish/old_fish1", {2, 1}).gameObject().SetPosition({10.5f, 0, 0});  // half inside
  Draw();
  // The view ends at x = 10. The first sprite covers 39..41 and is culled, while the second begins
  // at 9.5 and has to be drawn although its centre is outside.
  EXPECT_EQ(scene_->lastStats().culled, 1);
  EXPECT_EQ(scene_->lastStats().sprites, 1);
}

// Sizes and places no game sets on purpose (a scale run away, a position far off, an infinite
// one) are drawn as far as they can be or skipped, never cast into an integer that cannot hold them.
TEST_F(WindowDrawing, AbsurdSizesAndPlacesDrawNothingWrongAndKeepTheFrame) {
  // What counts inside the loop is that Draw comes back for such values; no pixels are compared
  // there, since it is not fixed how much of such a fish shows. The ordinary fish after the loop
  // shows that no state left behind by these cases spoils later frames.
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    engine::Vector3 scale;
    engine::Vector3 position;
  };
  const Case cases[] = {
      {"a scale of 1e30", {1e30f, 1e30f, 1}, {0, 0, 0}},
      {"a scale of 1e6 on one side", {1e6f, 1, 1}, {0, 0, 0}},
      {"an infinite scale", {inf, inf, 1}, {0, 0, 0}},
      {"a wide fish far off", {3000, 3000, 1}, {1e20f, 0, 0}},
      {"a fish near a huge place", {1, 1, 1}, {2e9f, 2e9f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer& fish = Sprite(std::string("fish ") + c.name, "fish/old_fish3", {8, 4});
    fish.gameObject().SetLocalScale(c.scale);
    fish.gameObject().SetPosition(c.position);
    Draw();
    engine_.Destroy(fish.gameObject());
    engine_.Step();
  }
  // The renderer still draws an ordinary fish where it is.
  Sprite("fish", "fish/old_fish3", {8, 4});
  Draw();
  EXPECT_TRUE(SameColor(At(0.0f, 0.0f), SdlRenderer::PlaceholderColor(GameLooks(), "fish/old_fish3"), 40)) << Describe(At(0.0f, 0.0f));
}

// A dying fish shrinks a little every frame: each of its sizes is seen once, so no picture is
// kept for it, and it has the pixels its picture would have. On a memory surface it is drawn from
// its shapes where its picture would go; on a window's surface, where pictures are copied
// straight, from a picture painted for that frame alone, so the frame's direct drawing need not
// stop for the renderer to draw its shapes.
void WindowDrawing::ExpectAShrinkingFishLooksAsItsPictureWould() {
  SpriteRenderer& fish = Sprite("fish", "fish/old_fish3", {8, 4});
  // A slanted angle and a position between whole pixels make the outline fall on partly covered
  // pixels, where two ways of drawing the same fish would be most likely to differ.
  fish.gameObject().SetLocalEulerZ(33.0f);
  fish.gameObject().SetPosition({0.37f, -0.21f, 0.0f});
  Draw();
  const std::int64_t painted = scene_->shapeCache().drawn();
  EXPECT_EQ(painted, 1);
  // Copies the surface row by row into a block without padding, so that two frames can be compared
  // element by element whatever the pitch is.
  auto pixels = [&] {
    std::vector<Uint32> all(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(&all[static_cast<std::size_t>(y) * kWidth], static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                  4 * kWidth);
    }
    return all;
  };
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    // Runs from 0.95 at k = 1 down to 0.70 at k = 6. Each size is new to the renderer, which is
    // what marks the fish as shrinking rather than resting at a size.
    const float scale = 1.0f - 0.05f * static_cast<float>(k);
    fish.gameObject().SetLocalScale({scale, scale, 1.0f});
    Draw();
    EXPECT_EQ(scene_->shapeCache().drawn(), painted);
    // drawn() must not grow, as no lasting picture is painted. On a window's surface drawnOnce()
    // grows by one a frame, so it equals k; on a memory surface the shapes are drawn directly and
    // it stays 0.
    EXPECT_EQ(scene_->shapeCache().drawnOnce(), OnScreen() ? k : 0);
    // Taken before the second renderer draws, because that one overwrites the same surface.
    const std::vector<Uint32> shrinking = pixels();
    // A renderer that has not seen the fish before draws it from a new picture.
    SdlRenderer fresh(renderer_, engine_.resources(), *text_);
    fresh.Draw(engine_);
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(fresh.shapeCache().drawn(), 1);
    const std::vector<Uint32> pictured = pixels();
    // Two frames of empty sea would also be equal; this rules that out.
    EXPECT_FALSE(Marked().empty()) << "the fish shows";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pictured.size(); ++i) differing += pictured[i] != shrinking[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
  }
  // Once it keeps its size, it has a picture again.
  Draw();
  EXPECT_EQ(scene_->shapeCache().drawn(), painted + 1);
}

TEST_F(WindowDrawing, AFishShrinkingEveryFrameLooksAsItsPictureWouldAndKeepsNoPicture) {
  ExpectAShrinkingFishLooksAsItsPictureWould();
}

TEST_F(WindowDrawingOnScreen, AFishShrinkingEveryFrameLooksAsItsPictureWouldAndKeepsNoPicture) {
  // The on-screen case is about the direct way of drawing. If the window's surface does not offer
  // it, the test stops here with that reason instead of failing later on the counts.
  ASSERT_TRUE(scene_->shapeCache().direct().available());
  ExpectAShrinkingFishLooksAsItsPictureWould();
}

// A renderer whose sprite changes is drawn with the look of its new name (shape, colour, label,
// figure), and a figure registered after a name was first drawn is drawn: every frame has the
// pixels of a renderer that draws the scene for the first time.
TEST_F(WindowDrawing, ASpriteWhoseNameChangesIsDrawnWithItsNewLook) {
  scene_->SetDebugLabels(true);
  SpriteRenderer& sprite = Sprite("sprite", "gui/panel", {6, 3});
  sprite.gameObject().SetLocalEulerZ(21.0f);
  sprite.gameObject().SetPosition({0.4f, -0.3f, 0.0f});
  auto pixels = [&] {
    std::vector<Uint32> all(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(&all[static_cast<std::size_t>(y) * kWidth],
                  static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch, 4 * kWidth);
    }
    return all;
  };
  // Draws with the long-lived renderer first and keeps its pixels and counts, then draws the same
  // scene with a new renderer and compares. Anything the old one remembered under a former name or
  // figure shows up as a difference.
  auto expect_as_fresh = [&](const std::string& what) {
    SCOPED_TRACE(what);
    Draw();
    const std::vector<Uint32> drawn = pixels();
    const SdlRenderer::Stats stats = scene_->lastStats();
    SdlRenderer fresh(renderer_, engine_.resources(), *text_);
    fresh.SetDebugLabels(true);
    fresh.Draw(engine_);
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(drawn, pixels());
    EXPECT_EQ(stats.sprites, fresh.lastStats().sprites);
    EXPECT_EQ(stats.names, fresh.lastStats().names);
    EXPECT_EQ(stats.figures, fresh.lastStats().figures);
    EXPECT_FALSE(Marked().empty());
  };
  expect_as_fresh("gui/panel");
  // Goes through names with different shapes and labels, and comes back to two that were drawn
  // before. So a look remembered for a name has to be right on return, not just when the name is
  // new.
  for (const char* name : {"fish/old_fish3", "num/num_7", "cannon/cannonUser", "fish/old_fish5", "fish/old_fish3",
                           "effect/boom", "gui/panel"}) {
    sprite.sprite = name;
    expect_as_fresh(name);
  }
  // The name "gui/panel" has already been drawn as a placeholder by now, so what was kept for it
  // must give way to the figure. The second registration below does the same to the first figure.
  engine_.resources().RegisterFigure("gui/panel", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"A"}, {0.1f, 0.6f, 0.2f, 1.0f}));
  expect_as_fresh("a figure registered");
  EXPECT_EQ(scene_->lastStats().figures, 1);
  engine_.resources().RegisterFigure("gui/panel", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"B"}, {0.7f, 0.1f, 0.2f, 1.0f}));
  expect_as_fresh("its figure replaced");
}

// A see-through net (one colour at one alpha) is blended over the sea as SDL blends that colour.
TEST_F(WindowDrawing, ASeeThroughNetIsBlendedAtItsAlphaOverTheSea) {
  Sprite("net", "net/net", {4, 4});
  Draw();
  const SDL_Color net = SdlRenderer::PlaceholderColor(GameLooks(), "net/net");
  // A net of full alpha would make the blend below equal to the net's plain colour, and the test
  // would no longer say anything about blending.
  ASSERT_LT(net.a, 255);
  // Moves from the colour below towards the one above by alpha / 255, in whole numbers. For
  // example, 200 over 100 at alpha 128 gives 100 + 12800 / 255 = 150.
  auto blend = [&](Uint8 over, Uint8 under) { return static_cast<Uint8>(under + (over - under) * net.a / 255); };
  const SDL_Color sea = SdlRenderer::kSeaColor;
  const SDL_Color expected{blend(net.r, sea.r), blend(net.g, sea.g), blend(net.b, sea.b), 255};
  // The net reaches 2 units from its centre, so y = 1.84 is on its rim, at the centre column. The
  // tolerance of 3 covers the rounding of the blend; the gap in the mesh checked last must have
  // exactly the sea's colour.
  EXPECT_TRUE(SameColor(At(0.0f, 1.84f), expected, 3)) << Describe(At(0.0f, 1.84f)) << " for " << Describe(expected);
  EXPECT_TRUE(SameColor(At(0.0f, 0.0f), expected, 3)) << "the cross: " << Describe(At(0.0f, 0.0f));
  EXPECT_TRUE(SameColor(At(0.9f, 0.9f), sea, 0)) << "the sea shows through the mesh";
}

// A side a whole and a half pixels long comes out of a turned frame a hair above or below that;
// it is drawn at one size whatever the hair.
TEST(WindowPlaceholders, APictureSideIsTheLengthRoundedAfterItsFloatNoise) {
  // Halves round up, and a length slightly below a half still counts as that half: 52.497 gives 53
  // while 52.48 gives 52. So a shortfall of 0.003 is treated as noise and one of 0.02 is not.
  // Without this, a turned sprite could flip between two picture sizes from frame to frame.
  const std::pair<float, int> cases[] = {
      {52.5f, 53}, {52.49999f, 53}, {52.50001f, 53}, {52.497f, 53}, {52.48f, 52}, {52.52f, 53},
      {31.0f, 31}, {30.99998f, 31}, {17.5f, 18}, {2.0f, 2}, {45.3f, 45},
  };
  for (const auto& [length, side] : cases) {
    SCOPED_TRACE(length);
    EXPECT_EQ(SdlRenderer::PictureSide(length), side);
  }
}

TEST_F(WindowDrawing, ATextMeshIsWrittenAtItsAnchor) {
  ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  GameObject& o = engine_.activeScene().CreateObject("txtUserName");
  auto& text = o.AddComponent<engine::TextMesh>();
  text.text = "Xin chào Việt Nam";
  text.fontSize = 40;
  const int mid = kWidth / 2;
  for (auto anchor : {engine::TextMesh::Anchor::Left, engine::TextMesh::Anchor::Center, engine::TextMesh::Anchor::Right}) {
    text.anchor = anchor;
    Draw();
    const auto marked = Marked();
    ASSERT_FALSE(marked.empty());
    // Pairs compare by x first, so the smallest is one of the leftmost marked pixels and the
    // largest one of the rightmost. The object stands at the centre of the view, pixel column 200.
    const auto [min_x, max_x] = std::minmax_element(marked.begin(), marked.end());
    SCOPED_TRACE(static_cast<int>(anchor));
    if (anchor == engine::TextMesh::Anchor::Left) {
      // A left-anchored text starts at the object and runs to the right. One pixel of slack is
      // left for smoothing at the edge, and the check 40 pixels out makes sure that a real line of
      // text was drawn, not a speck.
      EXPECT_GE(min_x->first, mid - 1);
      EXPECT_GT(max_x->first, mid + 40);
    } else if (anchor == engine::TextMesh::Anchor::Right) {
      EXPECT_LE(max_x->first, mid + 1);
      EXPECT_LT(min_x->first, mid - 40);
    } else {
      EXPECT_NEAR((min_x->first + max_x->first) / 2.0, mid, 4.0);
    }
  }
  EXPECT_EQ(scene_->lastStats().texts, 1);
  text.color = {1, 1, 1, 0};
  Draw();
  EXPECT_TRUE(Marked().empty()) << "a fully transparent text shows nothing";
}

TEST_F(WindowDrawing, APlayingParticleSystemIsASprayOfDots) {
  GameObject& o = engine_.activeScene().CreateObject("sparks");
  auto& sparks = o.AddComponent<engine::ParticleSystem>();
  sparks.emissionRate = 120.0f;
  for (int i = 0; i < 30; ++i) engine_.Step();
  ASSERT_GT(sparks.emittedCount(), 20);
  Draw();
  EXPECT_EQ(scene_->lastStats().particleSystems, 1);
  const auto marked = Marked();
  EXPECT_GT(marked.size(), 40u);
  for (const auto& [x, y] : marked) {
    // Within the spray's reach (1.6 units of 20 pixels, and the dot) of the centre.
    EXPECT_LT(std::hypot(x - kWidth / 2.0, y - kHeight / 2.0), 1.2 * 1.6 * 20 + 6);
  }
  sparks.Stop();
  // There is no Step between Stop and this frame, so the dots have to vanish at once instead of
  // living out their time.
  Draw();
  EXPECT_TRUE(Marked().empty());
}

// The folder decides for most names, and within "effect" and "gui" the rest of the name does: coin
// and gold, or seatPlaque and x2, differ. "fishy" has no folder, so merely starting with "fish" is
// not enough.
TEST(WindowPlaceholders, ShapesFollowTheSpritesFolder) {
  const std::pair<const char*, PlaceholderShape> cases[] = {
      {"fish/old_fish3", PlaceholderShape::Fish},      {"fish/kilan_die", PlaceholderShape::Fish},
      {"bullet/bullet05", PlaceholderShape::Bullet},   {"net/net", PlaceholderShape::Net},
      {"cannon/cannonUser", PlaceholderShape::Cannon}, {"num/num_7", PlaceholderShape::Digit},
      {"score_num/luckywheel_num_2", PlaceholderShape::Digit}, {"effect/coin", PlaceholderShape::Coin},
      {"effect/gold", PlaceholderShape::Plain},        {"background/sea", PlaceholderShape::Background},
      {"gui/x2", PlaceholderShape::Plain},             {"fishy", PlaceholderShape::Plain},
      {"MenuFish/fish6", PlaceholderShape::Fish},      {"gui/seatPlaque", PlaceholderShape::Plaque},
  };
  for (const auto& [sprite, shape] : cases) {
    SCOPED_TRACE(sprite);
    EXPECT_EQ(SdlRenderer::ShapeFor(GameLooks(), sprite), shape);
  }
}

TEST(WindowPlaceholders, DigitsAreWrittenAlwaysAndNamesOnlyWithDebugLabels) {
  // A number shows its digits with or without debug labels, because on screen it carries the value
  // itself. "luckywheel_num_12" gives the whole "12" and "plus" becomes a sign. Among the names, a
  // dying fish, bullets and backgrounds have no label even in debug mode.
  const struct {
    const char* sprite;
    const char* label;  // with debug labels
    const char* plain;  // without
  } cases[] = {
      {"fish/old_fish3", "old_fish3", ""},  {"fish/old_fish3_die", "", ""},  {"cannon/cannonUser", "cannonUser", ""},
      {"num/num_7", "7", "7"},              {"num/plus", "+", "+"},          {"score_num/luckywheel_num_12", "12", "12"},
      {"effect/gold", "gold", ""},          {"bullet/bullet01", "", ""},     {"background/sea", "", ""},
      {"gui/power", "", ""},                {"MenuFish/fish4", "fish4", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(SdlRenderer::LabelFor(GameLooks(), c.sprite, true), c.label);
    EXPECT_EQ(SdlRenderer::LabelFor(GameLooks(), c.sprite), c.plain);
  }
}

TEST(WindowPlaceholders, EveryFishTypeHasAColourOfItsOwnAndDyingIsDarker) {
  std::vector<std::string> fish;
  for (int t = 0; t <= 16; ++t) fish.push_back("fish/old_fish" + std::to_string(t));
  for (int t = 0; t <= 16; ++t) fish.push_back("fish/qeto_fish" + std::to_string(t));
  for (const char* special : {"fish/fishGold", "fish/fishThanTai", "fish/kilan", "fish/chronofish"}) {
    fish.push_back(special);
  }
  // Inserting into the set reports whether the colour is new, so the first name to repeat an
  // earlier one's colour is the one reported. 17 + 17 + 4 names are checked.
  std::set<std::tuple<int, int, int>> seen;
  for (const std::string& f : fish) {
    const SDL_Color c = SdlRenderer::PlaceholderColor(GameLooks(), f);
    EXPECT_TRUE(seen.insert({c.r, c.g, c.b}).second) << f << " shares " << Describe(c);
    // Passes if at least one channel is more than 40 away from the sea's, so a fish stands out
    // even where another channel happens to agree.
    EXPECT_FALSE(SameColor(c, SdlRenderer::kSeaColor, 40)) << f << " hides in the sea";
    const SDL_Color die = SdlRenderer::PlaceholderColor(GameLooks(), f + "_die");
    // Darkness is judged by the sum of the channels, so the dying colour may change its hue as
    // long as it has less light in total.
    EXPECT_LT(die.r + die.g + die.b, c.r + c.g + c.b) << f;
  }
  EXPECT_TRUE(SameColor(SdlRenderer::PlaceholderColor(GameLooks(), "background/sea"), SdlRenderer::kSeaColor, 0));
  // A colour that is not white is the sprite's own; white means "the kind's colour".
  EXPECT_TRUE(SameColor(SdlRenderer::FillColor(GameLooks(), "fish/old_fish1", {0, 0, 1, 1}), {0, 0, 255, 255}, 0));
  EXPECT_TRUE(SameColor(SdlRenderer::FillColor(GameLooks(), "fish/old_fish1", Color::White()),
                        SdlRenderer::PlaceholderColor(GameLooks(), "fish/old_fish1"), 0));
  // White stands for the kind's colour, but its alpha still applies: 0.5 * 255 = 127.5 is rounded
  // to 128.
  EXPECT_EQ(SdlRenderer::FillColor(GameLooks(), "fish/old_fish1", {1, 1, 1, 0.5f}).a, 128);
}

TEST(WindowDrivers, OnlyDriversThatShowAWindowAreTried) {
  // A made-up list, so the result does not depend on which drivers SDL was built with on the
  // machine that runs the test.
  const std::vector<std::string> available = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
  const std::vector<std::string> tried = SdlWindow::DisplayDrivers(available);
  for (const char* nowhere : {"offscreen", "dummy", "evdev"}) {
    EXPECT_EQ(std::count(tried.begin(), tried.end(), nowhere), 0) << nowhere;
  }
  EXPECT_EQ(tried.front(), "x11");
  EXPECT_EQ(std::count(tried.begin(), tried.end(), "KMSDRM"), 1);
}

// ---------------------------------------------------------------------------------------------
// The interface on the software renderer (no display needed), at the reference size

class WindowInterface : public ::testing::Test {
 protected:
  // The surface has the interface's reference size, so one canvas unit is one pixel and the tests
  // can work out where an element lands. No sea is drawn here; the fixture is for the canvas
  // alone.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 960, 560, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    engine_.camera().SetScreenSize(960, 560);
    content::SpriteLooks::Register(engine_.resources());
    text_ = std::make_unique<SdlText>(renderer_, SdlText::FindFont("", engine_.resources()));
    canvas_ = &engine_.activeScene().CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    text_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Positions are offsets of the element's centre from its parent's centre, with y upwards. Under
  // the canvas (200, 0) with size 100 x 60 covers pixels 630..730 by 250..310, and a positive y
  // moves the element to a smaller row.
  GameObject& Element(const char* name, GameObject* parent, float x, float y, float w, float h) {
    GameObject& o = engine_.activeScene().CreateObject(name, parent);
    o.AddComponent<engine::RectTransform>(w, h).anchoredPosition = {x, y};
    return o;
  }
  GameObject& Picture(const char* name, GameObject* parent, float x, float y, float w, float h) {
    GameObject& o = Element(name, parent, x, y, w, h);
    // The name given here also becomes the sprite's, so choosing a name chooses the look:
    // "loading" turns and "cbSound" is drawn as a toggle's box.
    o.AddComponent<engine::Image>().sprite = std::string("Gui/") + name;
    return o;
  }
  engine::sdl::SdlUiRenderer::Stats Draw() {
    // The interface is drawn over whatever is already there. Clearing to black first makes "still
    // black" mean that nothing was drawn at a pixel, which many tests below rely on.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const auto stats = engine::sdl::SdlUiRenderer::Draw(renderer_, engine_, *text_);
    SDL_RenderFlush(renderer_);
    return stats;
  }
  SDL_Color Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + 4 * x, 4);
    SDL_Color c{};
    SDL_GetRGB(value, surface_->format, &c.r, &c.g, &c.b);
    c.a = 255;
    return c;
  }
  // Pixels near `colour` in the rectangle of SDL pixels [x0, x1) x [y0, y1).
  int Count(int x0, int y0, int x1, int y1, SDL_Color colour, int tolerance) const {
    // The rectangle is clipped to the surface, so a test may name one that sticks out. Each match
    // adds the bool as 1.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(560, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(960, x1); ++x) n += SameColor(Pixel(x, y), colour, tolerance);
    }
    return n;
  }

  Engine engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlText> text_;
  GameObject* canvas_ = nullptr;
};

// The shipped chat panel's history: lines of two colours wrap to the width of the history's window,
// a word longer than a line is broken inside it, and what does not fit is cut at the window's top,
// the newest line showing at its bottom.
TEST_F(WindowInterface, TheChatHistoryWrapsInsideItsWindowWithTheNewestLineAtTheBottom) {
  ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  content::UiKit kit(engine_.activeScene());
  content::BuildChatPanel(kit, canvas_);
  // The panel is built hidden, and an ordinary search might pass over it; the search that includes
  // inactive objects finds it.
  engine_.activeScene().FindIncludingInactive("ChatPanel")->SetActive(true);
  auto* history = engine_.activeScene().FindIncludingInactive("CurrentChannelText")->GetComponent<engine::Text>();
  const engine::Rect view =
      engine_.activeScene().FindIncludingInactive("ChatHistoryView")->GetComponent<engine::RectTransform>()->ScreenRect();
  Draw();
  // A picture of the panel with its history still empty. Comparing against it later isolates the
  // history's ink from the panel's own frame, buttons and texts.
  std::vector<SDL_Color> before;
  for (int y = 0; y < 560; ++y) {
    for (int x = 0; x < 960; ++x) before.push_back(Pixel(x, y));
  }
  std::string lines;
  for (int i = 0; i < 12; ++i) {
    lines += "<color=#ff0000ff>Guest</color>: câu số " + std::to_string(i) +
             ", một dòng dài để xem chữ xuống dòng trong khung chat nhé\n";
  }
  // 120 letters without a space leave no place to wrap, so the line has to be broken inside the
  // word. As the last line it also decides what shows at the bottom.
  lines += "<color=#ff0000ff>Guest</color>: " + std::string(120, 'A') + "\n";
  history->text = lines;
  Draw();
  // The box starts inside out and grows around each changed pixel. If nothing changed, x1 stays at
  // -1, which the assertion after the loop catches before the box is used.
  int x0 = 960, x1 = -1, y0 = 560, y1 = -1;
  for (int y = 0; y < 560; ++y) {
    for (int x = 0; x < 960; ++x) {
      if (SameColor(Pixel(x, y), before[static_cast<std::size_t>(y * 960 + x)], 0)) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  ASSERT_GE(x1, 0) << "the history shows";
  // The window in SDL's rows, from the top.
  const float top = 560.0f - (view.y + view.height), bottom = 560.0f - view.y;
  EXPECT_GE(x0, std::floor(view.x));
  EXPECT_LE(x1, std::ceil(view.x + view.width));
  EXPECT_GE(y0, std::floor(top));
  EXPECT_LE(y1, std::ceil(bottom));
  EXPECT_GT(x1 - x0, 0.8f * view.width) << "the lines fill the window's width";
  EXPECT_LT(y0, top + 6.0f) << "the older lines fill the window up to its top";
  // Together with the check above, this shows that the surplus is cut from the old end: a text
  // laid out from the top down would leave the newest line below the window.
  EXPECT_GT(y1, bottom - 20.0f) << "the newest line is at the bottom";
}

TEST_F(WindowInterface, APanelIsFilledAButtonBrightAndAFullScreenPictureOnlyOutlined) {
  Picture("Panel", canvas_, 0, 0, 400, 200);
  // The row is centred at y = -200, so the button's centre is at pixel row 280 + 200 = 480, which
  // is where its brightness is sampled below.
  Picture("btnGo", &Element("row", canvas_, 0, -200, 960, 60), 0, 0, 160, 50).AddComponent<engine::Button>();
  // Added last, so it lies over the panel and the button. If it were filled like an ordinary panel
  // it would hide both, and the samples below would all show its colour.
  Picture("Backdrop", canvas_, 0, 0, 960, 560).GetComponent<engine::Image>()->raycastTarget = false;
  engine_.Step();
  Draw();
  // The panel's middle is between its gradient's ends, the button's bright blue, the rest black.
  const SDL_Color middle = Pixel(480, 280);
  EXPECT_GT(middle.b, 40) << Describe(middle);
  EXPECT_LT(middle.b, engine::sdl::SdlUiRenderer::kPanelTop.b + 4) << Describe(middle);
  EXPECT_GT(Pixel(480, 480).b, 150) << Describe(Pixel(480, 480));
  EXPECT_TRUE(SameColor(Pixel(100, 100), {0, 0, 0, 255}, 0)) << "the full-screen picture hides nothing";
  EXPECT_FALSE(SameColor(Pixel(0, 280), {0, 0, 0, 255}, 0)) << "its outline";
  // The panel's corners are rounded: the very corner pixel stays black.
  EXPECT_TRUE(SameColor(Pixel(281, 181), {0, 0, 0, 255}, 0)) << Describe(Pixel(281, 181));
}

TEST_F(WindowInterface, APageUnderAnotherPageIsNotDrawn) {
  GameObject& below = Picture("PageBelow", canvas_, 0, 0, 400, 300);
  Element("Title", &below, 0, 100, 300, 40).AddComponent<engine::Text>().text = "Tạo tài khoản mới";
  Picture("PageAbove", canvas_, 0, 0, 400, 300);
  engine_.Step();
  // Both the lower page and the title on it are counted, so covering a page leaves out the
  // elements under it as well. The upper page has the same size and place and comes later among
  // its siblings.
  EXPECT_EQ(Draw().covered, 2);
  engine_.Find("PageAbove")->SetActive(false);
  engine_.Step();
  EXPECT_EQ(Draw().covered, 0);
}

TEST_F(WindowInterface, ATextIsWrappedToItsWidthAlignedAndPaleOverADarkPanel) {
  ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  GameObject& panel = Picture("Panel", canvas_, 0, 0, 560, 300);
  auto& text = Element("Text", &panel, 0, 0, 300, 200).AddComponent<engine::Text>();
  text.text = "Tên đăng nhập chỉ được chứa chữ cái và chữ số, không được có ký tự đặc biệt";
  text.fontSize = 22;
  text.color = {0.1f, 0.1f, 0.2f, 1.0f};  // dark ink, as the scene gives it
  engine_.Step();
  Draw();
  const SDL_Color pale = engine::sdl::SdlUiRenderer::kPaleInk;
  // Inside the text's 300 pixels, on several lines; nothing beyond them.
  EXPECT_GT(Count(330, 180, 630, 380, pale, 30), 300);
  // The panel spans columns 200..760 and the text 330..630. The strips on both sides start two
  // pixels away from the text's edge, so that smoothing there is not mistaken for an overflow.
  EXPECT_EQ(Count(200, 180, 328, 380, pale, 30) + Count(632, 180, 760, 380, pale, 30), 0);
  int lines = 0;
  bool in_line = false;
  for (int y = 180; y < 380; ++y) {
    // Looks at one pixel row at a time and counts the changes from a row without ink to one with
    // ink, so each separate band of ink adds one line.
    const bool ink = Count(330, y, 630, y + 1, pale, 30) > 0;
    if (ink && !in_line) ++lines;
    in_line = ink;
  }
  EXPECT_GE(lines, 3);
  // Aligned left: the first ink is at the rectangle's left edge.
  text.alignment = engine::TextAnchor::MiddleLeft;
  Draw();
  EXPECT_GT(Count(330, 180, 345, 380, pale, 30), 10);
}

TEST_F(WindowInterface, DarkInkStaysDarkOnALightPanelOfItsOwnColourAndTurnsPaleOnADarkOne) {
  ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  const engine::Color ink{0.10f, 0.08f, 0.16f, 1.0f};
  struct Case {
    engine::Color face;
    bool pale;
  };
  // The choice depends on how light the face behind the text is. A coloured image is judged by its
  // own colour, while a white one is drawn as a dark panel and so counts as dark.
  const Case cases[] = {{{1.0f, 0.80f, 0.16f, 1.0f}, false},  // a gold symbol: its dark label is kept
                        {{0.52f, 0.26f, 0.70f, 1.0f}, true},   // a dark purple one
                        {engine::Color::White(), true}};       // the dark panel of a white image
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pale);
    GameObject& cell = Picture("Cell", canvas_, 0, 0, 200, 200);
    cell.GetComponent<engine::Image>()->color = c.face;
    auto& label = Element("Label", &cell, 0, 0, 180, 60).AddComponent<engine::Text>();
    label.text = "WILD";
    label.fontSize = 40;
    label.color = ink;
    engine_.Step();
    Draw();
    // The ink's colour in bytes: 0.10, 0.08 and 0.16 times 255 round to 26, 20 and 41. The
    // rectangle is the label's own, 180 x 60 around the centre.
    const int dark = Count(390, 250, 570, 310, {26, 20, 41, 255}, 40);
    const int pale = Count(390, 250, 570, 310, engine::sdl::SdlUiRenderer::kPaleInk, 40);
    if (c.pale) {
      EXPECT_GT(pale, 100);  // (the dark face itself is near the ink's colour: only the pale ink counts)
    } else {
      EXPECT_GT(dark, 100);
      EXPECT_LT(pale, 20);
    }
    engine_.Destroy(cell);
    engine_.Step();
  }
}

TEST_F(WindowInterface, ButtonsWithoutALabelCarryMarksAndTogglesShowTheirValue) {
  const std::pair<const char*, const char*> marks[] = {
      {"btnClose", "cross"}, {"btnOK", "check"},     {"btnOptionLeft", "left"}, {"btnOptionRight", "right"},
      {"btnCannonUp", "plus"}, {"btnCannonDown", "minus"}, {"btnHome", "home"}, {"btnGameIGM", "bars"},
      {"btnSlotGame", "slot"}, {"btnOptionOpen", "gear"}, {"btnBarIGM", "gear"}, {"btnBarLuckyWheel", "wheel"},
      {"btnBarCard", "card"}, {"btnBarTransfer", "transfer"}, {"btnStatictisOpen", "chart"}, {"btnBarHelp", "fish"},
      {"btnGameExit", "cross"}, {"btnHide", "cross"},
  };
  for (const auto& [name, mark] : marks) {
    SCOPED_TRACE(name);
    const content::ButtonLooks::Look* look = content::ButtonLooks::Find(name);
    // A name without an entry is read as "bars" here, so a missing entry passes for a button that
    // expects bars and fails for one that expects another mark.
    EXPECT_EQ(look ? std::string(look->mark) : std::string("bars"), mark);
  }
  GameObject& ok = Picture("btnOK", canvas_, -200, 0, 100, 60);
  ok.AddComponent<engine::Button>();
  content::ButtonLooks::Dress(ok);
  GameObject& labelled = Picture("btnLogin", canvas_, 200, 0, 100, 60);
  labelled.AddComponent<engine::Button>();
  Element("Label", &labelled, 0, 0, 100, 30).AddComponent<engine::Text>().text = "Đăng nhập";
  auto& toggle = Picture("cbSound", canvas_, 0, 150, 48, 48).AddComponent<engine::Toggle>();
  engine_.Step();
  const auto stats = Draw();
  // The toggle is on and draws its check in this same frame, yet the count is 1: a toggle's check
  // is not among the marks counted for buttons.
  EXPECT_EQ(stats.marks, 1) << "only the button without a label";
  EXPECT_GT(Count(230, 250, 330, 310, engine::sdl::SdlUiRenderer::kMark, 0), 30) << "the check";
  ASSERT_TRUE(toggle.isOn());
  // The toggle is centred 150 above the middle, so its 48 pixels run over columns 456..504 and
  // rows 106..154.
  const int on = Count(456, 106, 504, 154, engine::sdl::SdlUiRenderer::kMark, 0);
  toggle.SetIsOnWithoutNotify(false);
  Draw();
  const int off = Count(456, 106, 504, 154, engine::sdl::SdlUiRenderer::kMark, 0);
  EXPECT_GT(on, 20);
  // Compared with the count when on, rather than with zero, so a few stray pixels of that colour
  // in the box do not fail the test.
  EXPECT_LT(off, on / 4) << "an off toggle shows no check";
}

// The sea's overlays take their look from the figures the game gives their sprites: a full-power
// edge frame glows along the screen's edges in the colour it is named after, and the caustics
// frames are bands of light that move from one frame to the next.
TEST_F(WindowInterface, TheEdgeFramesGlowInTheirColourAndTheCausticsBandsDrift) {
  GameObject& edge = Element("edge", canvas_, 0, 0, 960, 560);
  auto& image = edge.AddComponent<engine::Image>();
  image.sprite = "Background/EgdeGreen";
  engine_.Step();
  Draw();
  // Two rows below the top edge, in the middle of the width. The colour is judged by which channel
  // leads and by how much, not by exact values, so the strength of the glow may change freely.
  const SDL_Color rim = Pixel(480, 2);
  EXPECT_GT(rim.g, rim.r + 40) << Describe(rim);
  EXPECT_GT(rim.g, rim.b + 20) << Describe(rim);
  EXPECT_TRUE(SameColor(Pixel(480, 280), {0, 0, 0, 255}, 0)) << "the middle stays clear: " << Describe(Pixel(480, 280));
  image.sprite = "Background/EgdePink";
  Draw();
  EXPECT_GT(Pixel(480, 2).r, Pixel(480, 2).g + 40) << Describe(Pixel(480, 2));

  image.sprite = "Background/BackgroundEffect/CausticsRender_004";
  Draw();
  std::vector<SDL_Color> before;
  int lit = 0;
  // Samples every second pixel of the middle row, 480 in all. The second loop visits the same
  // columns in the same order, so index i pairs a column with its earlier value.
  for (int x = 0; x < 960; x += 2) {
    before.push_back(Pixel(x, 280));
    lit += !SameColor(Pixel(x, 280), {0, 0, 0, 255}, 0);
  }
  image.sprite = "Background/BackgroundEffect/CausticsRender_012";
  Draw();
  int changed = 0;
  for (int x = 0, i = 0; x < 960; x += 2, ++i) changed += !SameColor(before[static_cast<std::size_t>(i)], Pixel(x, 280), 0);
  EXPECT_GT(lit, 10) << "bands of light";
  EXPECT_GT(changed, 10) << "that drift with the frame";
}

TEST_F(WindowInterface, TheLoadingSpinnerTurns) {
  Picture("loading", canvas_, 0, 0, 64, 64);
  engine_.Step();
  Draw();
  std::vector<SDL_Color> before;
  for (int y = 248; y < 312; ++y) {
    for (int x = 448; x < 512; ++x) before.push_back(Pixel(x, y));
  }
  // The angle has to come from the engine's time: nothing on the object itself is changed between
  // the two pictures, just 0.3 s pass.
  engine_.Step(0.3f);
  Draw();
  int changed = 0, lit = 0;
  std::size_t i = 0;
  for (int y = 248; y < 312; ++y) {
    for (int x = 448; x < 512; ++x, ++i) {
      changed += !SameColor(before[i], Pixel(x, y), 0);
      lit += !SameColor(Pixel(x, y), {0, 0, 0, 255}, 0);
    }
  }
  EXPECT_GT(lit, 100) << "the spinner's dots";
  EXPECT_GT(changed, 20) << "the spinner stands still";
}

TEST_F(WindowInterface, AFocusedFieldShowsItsFrameAndCaret) {
  ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  GameObject& o = Element("inputUser", canvas_, 0, 0, 320, 44);
  o.AddComponent<engine::Image>().color = {1, 1, 1, 0.9f};
  auto& field = o.AddComponent<engine::InputField>();
  field.SetText("abc");
  engine_.Step();
  Draw();
  const int unfocused = Count(320, 258, 640, 302, {255, 200, 64, 255}, 10);
  // Focus is given through the input's selected element, as a click or the Tab key would leave it,
  // and the field takes it up in the next Step.
  engine_.input().SetSelectedUIElement(&o);
  engine_.Step();
  ASSERT_TRUE(field.isFocused());
  Draw();
  EXPECT_EQ(unfocused, 0);
  // The field covers 320 x 44 pixels, so a frame round it has several hundred. None of that colour
  // was there before the focus, which rules out counting the field's own fill.
  EXPECT_GT(Count(320, 258, 640, 302, {255, 200, 64, 255}, 10), 500) << "the focus frame";
}

// The interface keeps what it found in the scenes from frame to frame: whatever changes between
// two frames (shown, hidden, moved, written, renamed, added, moved elsewhere) is drawn so in the
// very next frame.
TEST_F(WindowInterface, EveryChangeBetweenFramesIsDrawnInTheNextFrame) {
  ASSERT_TRUE(text_->hasFont()) << "install fonts-dejavu-core";
  const SDL_Color black{0, 0, 0, 255};
  GameObject& panel = Picture("Panel", canvas_, -300, 0, 200, 200);  // SDL pixels 80..280 x 180..380
  panel.SetActive(false);
  auto& text = Element("Text", &panel, 0, 0, 180, 60).AddComponent<engine::Text>();
  // Begins without a picture of its own. The renderer has thus already seen the object as one with
  // nothing to draw when the image is added further down.
  GameObject& holder = Element("Holder", canvas_, 300, 0, 200, 200);  // 580..780 x 180..380
  GameObject& button = Picture("btnClose", canvas_, 0, 200, 80, 80);  // 440..520 x 40..120
  button.AddComponent<engine::Button>();
  content::ButtonLooks::Dress(button);
  engine_.Step();
  auto drawn = Draw();
  EXPECT_TRUE(SameColor(Pixel(180, 280), black, 0)) << "a hidden panel";
  const int cross = Count(440, 40, 520, 120, engine::sdl::SdlUiRenderer::kMark, 0);
  EXPECT_GT(cross, 30);

  panel.SetActive(true);
  Draw();
  EXPECT_GT(Pixel(180, 280).b, 40) << "shown: " << Describe(Pixel(180, 280));
  EXPECT_EQ(Count(90, 190, 270, 370, engine::sdl::SdlUiRenderer::kPaleInk, 40), 0) << "no text yet";

  text.text = "Xin chào";
  // No Step lies between the change and the frame here or in most cases below, so the renderer has
  // to notice the change itself and cannot wait for the engine to run.
  Draw();
  EXPECT_GT(Count(90, 190, 270, 370, engine::sdl::SdlUiRenderer::kPaleInk, 40), 20) << "the new text";

  panel.GetComponent<engine::RectTransform>()->anchoredPosition = {-300, -150};  // 80..280 x 330..530
  Draw();
  EXPECT_TRUE(SameColor(Pixel(180, 200), black, 0)) << "moved away: " << Describe(Pixel(180, 200));
  EXPECT_GT(Pixel(180, 430).b, 40) << "moved here: " << Describe(Pixel(180, 430));

  // Dressed as another button: a check in place of the cross, at the same place.
  button.SetName("btnOK");
  content::ButtonLooks::Dress(button);
  Draw();
  // The check's pixels are kept to be compared with the cross drawn in the same box; the frame and
  // fill are the same, so the differences are the mark's.
  std::vector<SDL_Color> check;
  for (int y = 40; y < 120; ++y) {
    for (int x = 440; x < 520; ++x) check.push_back(Pixel(x, y));
  }
  button.SetName("btnClose");
  content::ButtonLooks::Dress(button);
  Draw();
  int changed = 0;
  std::size_t i = 0;
  for (int y = 40; y < 120; ++y) {
    for (int x = 440; x < 520; ++x, ++i) changed += !SameColor(check[i], Pixel(x, y), 0);
  }
  EXPECT_GT(changed, 30) << "the renamed button's mark";

  // A picture added to an object drawn before without one, and a new element under it.
  holder.AddComponent<engine::Image>().sprite = "Gui/Holder";
  Draw();
  EXPECT_GT(Pixel(680, 280).b, 40) << "a picture added: " << Describe(Pixel(680, 280));
  // Draws once more with nothing changed and takes the count from that frame. The expectations
  // that follow are written relative to it.
  drawn = Draw();
  const int images = drawn.images;
  Picture("Inner", &holder, 0, 0, 50, 50);
  EXPECT_EQ(Draw().images, images + 1) << "a new element";

  // Moved under a hidden object: no longer drawn; back under the canvas: drawn again.
  GameObject& closet = Element("Closet", canvas_, 0, 0, 10, 10);
  closet.SetActive(false);
  // With false the element keeps its values relative to the parent, so it is back at its old place
  // when it returns to the canvas.
  holder.SetParent(&closet, false);
  // `images` was taken before "Inner" was added. Hiding the holder takes both it and "Inner" away:
  // images + 1 - 2.
  EXPECT_EQ(Draw().images, images - 1);
  EXPECT_TRUE(SameColor(Pixel(680, 280), black, 0)) << "under a hidden object: " << Describe(Pixel(680, 280));
  holder.SetParent(canvas_, false);
  EXPECT_EQ(Draw().images, images + 1);

  // Elements placed in the world (outside any canvas) come and go with their objects too.
  GameObject& seat = engine_.activeScene().CreateObject("Seat");
  GameObject& gauge = engine_.activeScene().CreateObject("Gauge", &seat);
  gauge.AddComponent<engine::RectTransform>(1.0f, 1.0f);
  gauge.AddComponent<engine::Image>();
  // "Inner" and the gauge are the two above the first count. The gauge hangs under a plain object
  // without a canvas, so its size of 1 x 1 is in world units.
  EXPECT_EQ(Draw().images, images + 2) << "a world element made";
  seat.SetActive(false);
  EXPECT_EQ(Draw().images, images + 1) << "its holder hidden";
  seat.SetActive(true);
  gauge.GetComponent<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(Draw().images, images + 1) << "its picture turned off";
  gauge.GetComponent<engine::Image>()->SetEnabled(true);
  engine_.Destroy(seat);
  engine_.Step();
  EXPECT_EQ(Draw().images, images + 1) << "destroyed";
}

// ---------------------------------------------------------------------------------------------
// Texts

TEST(WindowText, TheFontFoundHasEveryVietnameseLetter) {
  Engine engine;
  const std::optional<fs::path> font = SdlText::FindFont("", engine.resources());
  ASSERT_TRUE(font.has_value()) << "no font with the Vietnamese letters; install fonts-dejavu-core";
  // The font is opened directly with SDL_ttf rather than through SdlText, so the check asks the
  // file itself for each letter. The font has to be closed before TTF_Quit.
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont(font->c_str(), 14);
  ASSERT_NE(f, nullptr) << font->string();
  for (char32_t c : SdlText::VietnameseLetters()) {
    EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  TTF_CloseFont(f);
  TTF_Quit();
}

TEST(WindowText, TheSettingsFontFileComesFirstAndAMissingOneFallsBack) {
  Engine engine;
  const std::optional<fs::path> dejavu = SdlText::FindFont("", engine.resources());
  ASSERT_TRUE(dejavu.has_value());
  TempDir assets;
  fs::create_directories(assets.path() / "fonts");
  // A copy under another name, so that a path to it can come only from the setting and not from
  // the search of the system's fonts.
  fs::copy_file(*dejavu, assets.path() / "fonts" / "own.ttf");
  engine.resources().SetAssetsDir(assets.path());

  EXPECT_EQ(SdlText::FindFont("fonts/own.ttf", engine.resources()), assets.path() / "fonts" / "own.ttf");
  EXPECT_EQ(SdlText::FindFont(assets.path() / "fonts" / "own.ttf", engine.resources()),
            assets.path() / "fonts" / "own.ttf");
  engine::LogCapture log;
  // A missing file must lead to the same font as no setting at all, and the log has to name the
  // file, so that a mistyped setting can be found.
  EXPECT_EQ(SdlText::FindFont("fonts/none.ttf", engine.resources()), dejavu);
  EXPECT_TRUE(log.contains("fonts/none.ttf")) << log.text();
}

TEST(WindowText, TexturesAreCachedPerTextSizeAndColourUntilIdle) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  Engine engine;
  {
    // Lives in a block of its own so that its textures are destroyed before the renderer they were
    // made with.
    SdlText text(renderer, SdlText::FindFont("", engine.resources()));
    ASSERT_TRUE(text.hasFont());
    const SDL_Color white{255, 255, 255, 255};
    const SdlText::Texture* first = text.Get("Bắn cá", 14, white);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->width, 0);
    // The same pointer, not just an equal picture: the second request is answered from the cache,
    // so the count stays at 1.
    EXPECT_EQ(text.Get("Bắn cá", 14, white), first);
    EXPECT_EQ(text.cachedCount(), 1u);
    EXPECT_NE(text.Get("Bắn cá", 14, {255, 0, 0, 255}), nullptr);
    EXPECT_NE(text.Get("Bắn cá", 20, white), nullptr);
    // Text, size and colour all belong to the key: white at 14, red at 14 and white at 20 are
    // three entries. The empty text on the next line has no picture at all.
    EXPECT_EQ(text.cachedCount(), 3u);
    EXPECT_EQ(text.Get("", 14, white), nullptr);
    // A size past the limit is drawn at the limit, not refused.
    EXPECT_NE(text.Get("9", 100000, white), nullptr);
    // One frame more than the idle limit, with a single text asked for each time. That keeps its
    // entry young, while the others pass the limit and are dropped by EndFrame.
    for (int frame = 0; frame <= SdlText::kIdleFrames; ++frame) {
      text.Get("Bắn cá", 14, white);
      text.EndFrame();
    }
    EXPECT_EQ(text.cachedCount(), 1u) << "only the text used every frame stays";
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A text is written at the scales of the objects it stands in: a symbol that pulses carries its
// label with it, and a machine drawn at a smaller scale writes its texts smaller.
TEST(WindowText, ATextGrowsAndShrinksWithTheObjectsItIsWrittenOn) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 560, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  Engine engine;
  engine.camera().SetScreenSize(960, 560);
  GameObject& canvas = engine.activeScene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  GameObject& machine = engine.activeScene().CreateObject("machine", &canvas);
  machine.AddComponent<engine::RectTransform>(400.0f, 400.0f);
  GameObject& symbol = engine.activeScene().CreateObject("symbol", &machine);
  symbol.AddComponent<engine::RectTransform>(300.0f, 300.0f);
  GameObject& label = engine.activeScene().CreateObject("Label", &symbol);
  label.AddComponent<engine::RectTransform>(300.0f, 300.0f);
  auto& text = label.AddComponent<engine::Text>();
  text.text = "8";
  text.fontSize = 40;
  text.color = Color::White();
  {
    SdlText fonts(renderer, SdlText::FindFont("", engine.resources()));
    ASSERT_TRUE(fonts.hasFont());
    // The rows of the screen that the digit's ink reaches.
    const auto inkRows = [&] {
      // Black behind white ink makes the red byte alone enough to find the ink; the surface is
      // RGBA32, so that is byte 0 of a pixel. Above 128 means at least about half covered, which
      // keeps faint edges from adding rows. The inner loop stops at a row's first ink.
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      engine.Step();
      engine::sdl::SdlUiRenderer::Draw(renderer, engine, fonts);
      int rows = 0;
      for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        bool ink = false;
        for (int x = 0; x < surface->w && !ink; ++x) ink = row[4 * x] > 128;
        rows += ink;
      }
      return rows;
    };
    const int plain = inkRows();
    ASSERT_GT(plain, 20);
    symbol.SetLocalScale({1.2f, 1.2f, 1.0f});  // a win pulses the symbol
    EXPECT_NEAR(inkRows(), 1.2f * static_cast<float>(plain), 3.0f);
    machine.SetLocalScale({0.5f, 0.5f, 1.0f});
    // The scales along the chain multiply: 1.2 * 0.5 = 0.6. A digit 30 rows high would become 36
    // and then 18. The tolerance of 3 rows is for rounding to whole font sizes and pixels.
    EXPECT_NEAR(inkRows(), 0.6f * static_cast<float>(plain), 3.0f);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(WindowText, WithoutAFontTextsAreSkippedWithOneWarning) {
  engine::LogCapture log;
  // Neither a renderer nor a font is given, so both the constructor and Get have to manage without
  // touching the renderer.
  SdlText text(nullptr, std::nullopt);
  EXPECT_FALSE(text.hasFont());
  EXPECT_EQ(text.Get("abc", 14, {255, 255, 255, 255}), nullptr);
  EXPECT_TRUE(log.contains("no font")) << log.text();
}

// ---------------------------------------------------------------------------------------------
// Audio (mixed by hand: no device)

// Sounds through SDL_mixer on SDL's dummy output, which plays at the pace of a real device:
// the tests read which clips sound and at what volume.
class WindowAudio : public ::testing::Test {
 protected:
  // Order matters: the files and their registered lengths come first, and the driver is chosen
  // through the environment before SdlAudio opens the device, because SDL looks there when it
  // starts its audio.
  void SetUp() override {
    // 22050 Hz mono and 48000 Hz stereo files, so both go through the conversion.
    WriteWav(assets_.path() / "sound" / "coin.wav", 22050, 1, 0.1, 0.5f);
    WriteWav(assets_.path() / "sound" / "long.wav", 48000, 2, 2.0, 0.5f);
    WriteWav(assets_.path() / "music" / "loop.wav", 48000, 2, 0.05, 0.25f);
    WriteWav(assets_.path() / "sound" / "tail.wav", 48000, 2, 2.0, 0.5f);
    engine_.resources().SetAssetsDir(assets_.path());
    engine_.audioClips().Set("sound/coin", 0.1f);
    engine_.audioClips().Set("sound/long", 2.0f);
    // Registered as far shorter than its file of 2 s. The clip "sound/missing" below has a length
    // but no file. The two let tests tell the engine's idea of a clip from what can really be
    // heard.
    engine_.audioClips().Set("sound/tail", 0.01f);
    engine_.audioClips().Set("sound/missing", 0.5f);
    engine_.audioClips().SetMusic("music/loop", 1.0f);
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, as the pointer from getenv may no longer be valid after the setenv
    // below. An empty optional remembers that the variable was not set, so TearDown can remove it
    // instead of setting it to something.
    if (old) previous_driver_ = old;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = std::make_unique<SdlAudio>(engine_.resources(), true);
    ASSERT_TRUE(audio_->deviceOpen());
  }
  void TearDown() override {
    // The device is closed before the environment is put back, and before the engine and the sound
    // files' folder are destroyed with the fixture.
    audio_.reset();
    if (previous_driver_) {
      setenv("SDL_AUDIODRIVER", previous_driver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

  engine::AudioSource& Source(const std::string& name) {
    auto& source = engine_.activeScene().CreateObject(name).AddComponent<engine::AudioSource>();
    // Keeps a source from starting by itself, so the plays heard are exactly those the test asks
    // for.
    source.playOnAwake = false;
    return source;
  }
  std::vector<std::string> Sorted() {
    std::vector<std::string> voices = audio_->Voices();
    std::sort(voices.begin(), voices.end());
    return voices;
  }

  TempDir assets_;
  Engine engine_;
  std::optional<std::string> previous_driver_;
  std::unique_ptr<SdlAudio> audio_;
};

TEST_F(WindowAudio, APlaySoundsItsFileAtTheSourcesVolumeUntilTheFileEnds) {
  engine::AudioSource& source = Source("coinSound");
  source.volume = 0.5f;
  source.PlayOneShot("sound/coin");
  // Playing only records the play in the source. Sync compares the sources with what is sounding
  // and starts, adjusts or ends voices, so nothing is audible before it is called.
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices(), std::vector<std::string>{"sound/coin"});
  EXPECT_NEAR(audio_->VolumeOf("sound/coin"), 0.5f, 0.01f);
  // The file lasts 0.1 s.
  for (int i = 0; i < 100 && !audio_->Voices().empty(); ++i) {
    SDL_Delay(10);
    engine_.Step();
    audio_->Sync(engine_);
  }
  EXPECT_TRUE(audio_->Voices().empty());
}

TEST_F(WindowAudio, AClipWithoutAFileIsSilentAndNotReported) {
  engine::LogCapture log;
  Source("s").PlayOneShot("sound/missing");
  audio_->Sync(engine_);
  EXPECT_TRUE(audio_->Voices().empty());
  EXPECT_FALSE(log.contains("sound/missing")) << log.text();
}

TEST_F(WindowAudio, AFileThatCannotBeReadIsReportedOnceAndSilent) {
  // The unnamed stream is destroyed at the end of the statement, so the file is written and closed
  // before the first attempt to load it.
  std::ofstream(assets_.path() / "sound" / "broken.wav") << "not a wave file";
  engine::LogCapture log;
  engine::AudioSource& source = Source("s");
  source.PlayOneShot("sound/broken");
  audio_->Sync(engine_);
  engine_.Step();
  source.PlayOneShot("sound/broken");
  audio_->Sync(engine_);
  EXPECT_TRUE(audio_->Voices().empty());
  const std::string& text = log.text();
  EXPECT_NE(text.find("broken.wav"), std::string::npos) << text;
  // The first and the last occurrence are the same, so the name stands in the log exactly once
  // although it was played twice.
  EXPECT_EQ(text.find("broken.wav"), text.rfind("broken.wav")) << "reported more than once: " << text;
}

TEST_F(WindowAudio, OggFilesCanBeDecoded) { EXPECT_TRUE(SdlAudio::DecodesOgg()); }

TEST_F(WindowAudio, EachPlayIsHeardOnce) {
  engine::AudioSource& source = Source("s");
  source.PlayOneShot("sound/long");
  source.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  // A second Sync with no new play must add nothing, while two plays of the same clip in one frame
  // are two voices. The clip lasts 2 s, so both still sound when the third is added.
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices().size(), 2u);
  engine_.Step();
  source.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices().size(), 3u);
}

TEST_F(WindowAudio, NoNewPlayIsLostWhenTheRecordDropsItsOldest) {
  engine::AudioSource& source = Source("SoundManager");
  // Fills the source's record of plays to its limit with a clip that makes no sound, so any voice
  // heard later must come from the plays after it. Neither the record's length nor the time can
  // then tell Sync that something new has come.
  for (std::size_t i = 0; i < engine::AudioSource::kHistoryLimit; ++i) source.PlayOneShot("sound/missing");
  audio_->Sync(engine_);
  // Same frame clock as the thousand before: the record drops one and stays full.
  source.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices(), std::vector<std::string>{"sound/long"});
  engine_.Step();
  source.PlayOneShot("sound/tail");
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices().size(), 2u);
}

TEST_F(WindowAudio, PlayingTheClipAgainRestartsItsVoiceAndOneShotsSoundOverIt) {
  engine::AudioSource& source = Source("effects");
  source.clip = "sound/long";
  source.Play();
  audio_->Sync(engine_);
  engine_.Step();
  source.PlayOneShot("sound/tail");
  source.Play();
  audio_->Sync(engine_);
  // Two voices, not three: the second Play replaced the voice of the first, while the one-shot got
  // a voice of its own and was not cut off by the restart.
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"sound/long", "sound/tail"}));
}

TEST_F(WindowAudio, MusicFadesInLoopsAndFadesOutWhenStopped) {
  engine::AudioSource& music = Source("gamebg1");
  music.clip = "music/loop";
  music.loop = true;
  music.Play();
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->music(), "music/loop");
  EXPECT_TRUE(audio_->musicFading()) << "the music starts with a fade";
  // Twenty times the file's 0.05 s: still sounding, as a loop.
  SDL_Delay(1000);
  engine_.Step();
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->music(), "music/loop");
  // After a second the fade is over, so the flag read after Stop below can only come from the
  // fade-out.
  EXPECT_FALSE(audio_->musicFading());
  music.Stop();
  audio_->Sync(engine_);
  EXPECT_TRUE(audio_->musicFading()) << "stopping fades the music out";
  // The music ends by itself when its fade is done. The loop allows 2 s for that and keeps calling
  // Sync, which must not start the stopped music again.
  for (int i = 0; i < 200 && !audio_->music().empty(); ++i) {
    SDL_Delay(10);
    audio_->Sync(engine_);
  }
  EXPECT_TRUE(audio_->music().empty());
}

TEST_F(WindowAudio, ALoopRepeatsUntilStopAndStopEndsSoundsEarly) {
  WriteWav(assets_.path() / "sound" / "hum.wav", 48000, 2, 0.05, 0.25f);
  engine_.audioClips().Set("sound/hum", 1.0f);
  engine::AudioSource& hum = Source("hum");
  hum.clip = "sound/hum";
  hum.loop = true;
  hum.Play();
  audio_->Sync(engine_);
  SDL_Delay(300);  // six times the file
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices(), std::vector<std::string>{"sound/hum"});
  hum.Stop();
  audio_->Sync(engine_);
  // Stopping a sound ends its voice at the next Sync, without the fade that music gets.
  EXPECT_TRUE(audio_->Voices().empty());

  engine::AudioSource& effect = Source("effect");
  effect.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  effect.Stop();  // before the clip's 2 s
  audio_->Sync(engine_);
  EXPECT_TRUE(audio_->Voices().empty());
}

TEST_F(WindowAudio, AFileLongerThanItsRegisteredLengthPlaysOut) {
  engine::AudioSource& source = Source("s");
  source.PlayOneShot("sound/tail");  // registered for 0.01 s, the file lasts 2 s
  // By the engine's clock the clip is over before the first Sync, as 0.1 s is more than the
  // registered 0.01 s. The play must still be heard, so Sync cannot go by isPlaying alone.
  engine_.Step(0.1f);
  ASSERT_FALSE(source.isPlaying());
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices(), std::vector<std::string>{"sound/tail"});
}

TEST_F(WindowAudio, MutingSilencesAndVolumeIsFollowedWhileItSounds) {
  engine::AudioSource& source = Source("s");
  source.clip = "sound/long";
  source.mute = true;
  source.Play();
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->VolumeOf("sound/long"), 0.0f);
  source.mute = false;
  source.volume = 0.5f;
  audio_->Sync(engine_);
  // The muted clip has to have been started silently, since no further play was asked for; lifting
  // the mute then just raises the volume of the voice already running.
  EXPECT_NEAR(audio_->VolumeOf("sound/long"), 0.5f, 0.01f);
}

TEST_F(WindowAudio, ASourceThatIsDisabledDeactivatedOrDestroyedFallsSilent) {
  const char* ways[] = {"disabled", "deactivated", "destroyed"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    engine::AudioSource& source = Source(way);
    source.PlayOneShot("sound/long");
    audio_->Sync(engine_);
    // Exactly one voice also shows that the source of the round before has fallen silent. The Step
    // below lets Destroy take effect before the Sync that is checked.
    ASSERT_EQ(audio_->Voices().size(), 1u);
    const std::string how = way;
    if (how == "disabled") source.SetEnabled(false);
    if (how == "deactivated") source.gameObject().SetActive(false);
    if (how == "destroyed") engine_.Destroy(source.gameObject());
    engine_.Step();
    audio_->Sync(engine_);
    EXPECT_TRUE(audio_->Voices().empty());
  }
}

TEST_F(WindowAudio, ASourceThatComesBackDoesNotReplayItsOldPlays) {
  engine::AudioSource& source = Source("s");
  source.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  source.gameObject().SetActive(false);
  // This Sync sees the inactive source and ends its voice. The source still remembers its play, so
  // the Sync after it comes back must recognise that play as an old one.
  audio_->Sync(engine_);
  source.gameObject().SetActive(true);
  audio_->Sync(engine_);
  EXPECT_TRUE(audio_->Voices().empty());
}

TEST_F(WindowAudio, NoMoreThanTheChannelsSoundAtOnce) {
  engine::AudioSource& source = Source("s");
  // Five plays more than there are channels. The surplus is dropped without cutting off a voice
  // that already sounds or going past the limit.
  for (int i = 0; i < SdlAudio::kVoices + 5; ++i) source.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices().size(), static_cast<std::size_t>(SdlAudio::kVoices));
}

// When one frame brings more plays than there are channels, the sources are heard in scene order
// (not in order of creation), and that order follows the hierarchy as it is at the Sync.
TEST_F(WindowAudio, PlaysBeyondTheChannelsGoToTheSourcesFirstInSceneOrder) {
  engine::AudioSource& made_first = Source("first");
  engine::AudioSource& made_second = Source("second");
  // Lets the audio see the sources in their first order. A scene order remembered from here would
  // be out of date after the next line moves the second source to the front.
  audio_->Sync(engine_);
  made_second.gameObject().SetSiblingIndex(0);
  // Each source alone has enough plays to fill the channels, and the plays are interleaved. Only a
  // choice by scene order gives every channel to the tail.
  for (int i = 0; i < SdlAudio::kVoices; ++i) {
    made_first.PlayOneShot("sound/long");
    made_second.PlayOneShot("sound/tail");
  }
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices(), std::vector<std::string>(SdlAudio::kVoices, "sound/tail"));
}

// A source added to an object that was already there is heard; sources moved under another
// parent or into the kept objects go on sounding and are not heard again.
TEST_F(WindowAudio, SourcesAddedOrMovedBetweenSyncsAreHeardOnce) {
  GameObject& holder = engine_.activeScene().CreateObject("holder");
  engine::AudioSource& moved = Source("moved");
  moved.PlayOneShot("sound/long");
  audio_->Sync(engine_);
  ASSERT_EQ(audio_->Voices().size(), 1u);
  engine_.Step();
  // "holder" was there without a source at the Sync above, so the new component has to be found
  // although no object was added.
  auto& added = holder.AddComponent<engine::AudioSource>();
  added.playOnAwake = false;
  added.PlayOneShot("sound/long");
  moved.gameObject().SetParent(&holder);
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices().size(), 2u);
  engine_.Step();
  engine_.DontDestroyOnLoad(holder);
  audio_->Sync(engine_);
  EXPECT_EQ(audio_->Voices().size(), 2u);
  engine_.Step();
  moved.PlayOneShot("sound/tail");
  audio_->Sync(engine_);
  // The first two are still sounding from before the moves, and the new play of the moved source
  // brings the third. A source taken for a new one after a move would have repeated its old play.
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"sound/long", "sound/long", "sound/tail"}));
}

// ---------------------------------------------------------------------------------------------
// The real window under a virtual X server

bool XvfbMissing() { return !CommandExists("xvfb-run"); }

// Records the application's pause and quit calls.
class Lifecycle : public engine::Component {
 public:
  // Kept in the order the calls come in, so that a test can compare the whole sequence and notice
  // a call made twice.
  std::vector<std::string> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { calls.push_back("quit"); }
};

class WindowLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
    engine::sdl::WindowOptions options;
    // Without vsync and pacing a frame takes as long as its work does, which keeps the tests
    // quick. No audio device is opened either.
    options.vsync = false;
    options.paceTo60 = false;
    options.audio = false;
    std::string error;
    window_ = SdlWindow::Open(engine_, options, &error);
    ASSERT_NE(window_, nullptr) << error;
    content::SpriteLooks::Register(engine_.resources());
  }
  void TearDown() override {
    // The window goes first, while the X server it is connected to is still running.
    window_.reset();
    display_.reset();
  }

  Engine engine_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<SdlWindow> window_;
};

TEST_F(WindowLive, TheCameraFollowsTheWindowsSize) {
  EXPECT_EQ(engine_.camera().ScreenWidth(), 960);
  EXPECT_EQ(engine_.camera().ScreenHeight(), 560);
  SDL_SetWindowSize(window_->window(), 640, 400);
  // The X server reports a new size some time after it was asked for, so frames are run until the
  // camera has it, for at least a second's worth of waiting before giving up.
  for (int i = 0; i < 200 && engine_.camera().ScreenWidth() != 640; ++i) {
    window_->Frame();
    SDL_Delay(5);
  }
  EXPECT_EQ(engine_.camera().ScreenWidth(), 640);
  EXPECT_EQ(engine_.camera().ScreenHeight(), 400);
}

TEST_F(WindowLive, EveryFrameStepsTheEngineOnceBy1Over60OfGameTime) {
  ASSERT_TRUE(window_->Frame());
  EXPECT_EQ(engine_.time().frameCount(), 1);
  // Game time moves by one fixed step a frame however long the frame really took. The wait of 50
  // ms below makes the two clocks part: time() grows by one step, frameClock() by the real time.
  EXPECT_FLOAT_EQ(engine_.time().time(), engine::Time::kFixedStep);
  EXPECT_DOUBLE_EQ(engine_.time().frameClock(), engine::Time::kFixedStep);
  SDL_Delay(50);
  ASSERT_TRUE(window_->Frame());
  EXPECT_FLOAT_EQ(engine_.time().time(), 2 * engine::Time::kFixedStep);
  // The frame clock runs on real time.
  EXPECT_GT(engine_.time().frameClock(), engine::Time::kFixedStep + 0.045);
  // Time spent elsewhere after the clock is restarted is not the game's.
  const double before = engine_.time().frameClock();
  SDL_Delay(200);
  window_->RestartFrameClock();
  ASSERT_TRUE(window_->Frame());
  // The 200 ms spent waiting are left out because the clock was restarted after them. Counted in,
  // they would put the difference well above 0.1.
  EXPECT_LT(engine_.time().frameClock() - before, 0.1);
}

TEST_F(WindowLive, ThePointerAndClicksReachTheEnginesInput) {
  SDL_WarpMouseInWindow(window_->window(), 100, 60);
  // The warped mouse comes back from the X server as a motion event some frames later. The
  // position is the pixel's centre, hence 100.5 across and 560 - 60.5 from the bottom.
  for (int i = 0; i < 100 && engine_.input().mousePosition().x != 100.5f; ++i) {
    window_->Frame();
    SDL_Delay(5);
  }
  EXPECT_FLOAT_EQ(engine_.input().mousePosition().x, 100.5f);
  EXPECT_FLOAT_EQ(engine_.input().mousePosition().y, 560.0f - 60.5f);
  EXPECT_FALSE(engine_.input().GetMouseButton(0));

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  // The event is put into SDL's queue by hand and names this window, as one from the system would.
  // Frame then takes it through the ordinary path from queue to input.
  down.button.windowID = SDL_GetWindowID(window_->window());
  down.button.x = 100;
  down.button.y = 60;
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  window_->Frame();
  EXPECT_TRUE(engine_.input().GetMouseButton(0));
}

TEST_F(WindowLive, AHeldPointerStaysDownWhereItWasPutWhateverTheMouseDoes) {
  // The window opened by SetUp has no held pointer, so it is closed before another is opened for
  // the same engine.
  window_.reset();
  engine::sdl::WindowOptions options;
  options.vsync = false;
  options.paceTo60 = false;
  options.audio = false;
  // Given in drawable pixels from the bottom left, the same measure as mousePosition(), which must
  // therefore return the two numbers unchanged.
  options.holdPointer = Vector2{300.0f, 420.0f};
  std::string error;
  window_ = SdlWindow::Open(engine_, options, &error);
  ASSERT_NE(window_, nullptr) << error;
  window_->Frame();
  EXPECT_TRUE(engine_.input().GetMouseButton(0));
  EXPECT_FLOAT_EQ(engine_.input().mousePosition().x, 300.0f);
  EXPECT_FLOAT_EQ(engine_.input().mousePosition().y, 420.0f);
  // The real mouse moves and lets go: the held pointer stays.
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  up.button.x = 10;
  up.button.y = 10;
  ASSERT_EQ(SDL_PushEvent(&up), 1);
  SDL_WarpMouseInWindow(window_->window(), 20, 30);
  for (int i = 0; i < 5; ++i) window_->Frame();
  EXPECT_TRUE(engine_.input().GetMouseButton(0));
  EXPECT_FLOAT_EQ(engine_.input().mousePosition().x, 300.0f);
  EXPECT_FLOAT_EQ(engine_.input().mousePosition().y, 420.0f);
}

TEST_F(WindowLive, MinimisingPausesRestoringResumesAndClosingQuits) {
  auto& lifecycle = engine_.activeScene().CreateObject("lifecycle").AddComponent<Lifecycle>();
  auto window_event = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window_->window());
    return e;
  };
  window_->HandleEvent(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  window_->HandleEvent(window_event(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(window_->paused());
  // Minimised a second time while already paused. The list of calls at the end holds a single
  // "pause", so repeats are not passed on, and the loss of focus before it adds none either.
  window_->HandleEvent(window_event(SDL_WINDOWEVENT_MINIMIZED));
  const std::int64_t frames = engine_.time().frameCount();
  window_->Frame();
  EXPECT_EQ(engine_.time().frameCount(), frames) << "no frames while minimised";
  window_->HandleEvent(window_event(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(window_->paused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // Frame returns false once the quit event is taken, which is how a loop around it learns to
  // stop. By then the components have been told.
  EXPECT_FALSE(window_->Frame());
  EXPECT_TRUE(engine_.quitRequested());
  EXPECT_EQ(lifecycle.calls, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(WindowLive, RunStopsAfterItsFramesAndSavesTheLastAsPng) {
  TempDir dir;
  GameObject& o = engine_.activeScene().CreateObject("fish");
  auto& fish = o.AddComponent<SpriteRenderer>();
  fish.sprite = "fish/old_fish2";
  fish.size = {4, 2};
  const fs::path file = dir.path() / "shot.png";
  // The first value is the number of frames to run, the second the file for the picture of the
  // last one.
  ASSERT_TRUE(window_->Run({3, file}));
  EXPECT_EQ(engine_.time().frameCount(), 3);
  std::optional<Picture> picture = ReadPicture(file);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 960);
  EXPECT_EQ(picture->height, 560);
  EXPECT_GT(picture->Count(SdlRenderer::PlaceholderColor(GameLooks(), "fish/old_fish2")), 1000u);
  // A folder that does not exist cannot take the file, and Run has to report that through its
  // result instead of ending as if all went well.
  EXPECT_FALSE(window_->Run({1, dir.path() / "no" / "such" / "folder.png"}));
}

struct GameRun {
  // -1 stands for a process that did not exit by itself, for example one ended by a signal, and so
  // differs from any exit status.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the game with `args` after the environment settings `env`.
GameRun RunGame(const TempDir& dir, const std::string& env, const std::string& args) {
  // The same two files are used by every run in one folder. They are overwritten by the next run,
  // which is why their contents are read into the result.
  const fs::path out = dir.path() / "out.txt";
  const fs::path err = dir.path() / "err.txt";
  // `env` stands unquoted at the front, so it can be variable assignments, an env command or a
  // whole sh wrapper that starts the game. The paths are in single quotes and so must not contain
  // one. The data folder lies in the test's own folder, so runs do not touch the user's data.
  const std::string command = env + " '" + std::string(FISHTABLE_BINARY) + "' " + args + " --data-dir '" +
                              (dir.path() / "data").string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
  GameRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  run.out = read(out);
  run.err = read(err);
  return run;
}

TEST(WindowCommandLine, AScreenshotNeedsTheWindowAndAFrameCount) {
  TempDir dir;
  // Three wrong uses: no file name, no frame count, and no window to take the picture from. Each
  // has to end with status 2 and one message on stderr that begins with the program's name, and
  // print nothing on stdout.
  const std::string cases[] = {"--screenshot", "--screenshot shot.png", "--headless --frames 3 --screenshot shot.png"};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const GameRun run = RunGame(dir, "", "--debug " + args);
    EXPECT_EQ(run.status, 2);
    // rfind with a start of 0 can match only at the beginning, so this asks whether the text
    // starts with the prefix.
    EXPECT_EQ(run.err.rfind("fishtable: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(WindowCommandLine, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  TempDir dir;
  // No display and no driver forced: SDL's drivers that draw nowhere are not taken.
  const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  const GameRun run = RunGame(dir, no_display, "--debug --frames 5");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  std::istringstream lines(run.err);
  int said = 0;
  for (std::string line; std::getline(lines, line);) said += line.find("no display") != std::string::npos;
  EXPECT_EQ(said, 1) << run.err;
  // With exceptions turned off, text that is not JSON gives a discarded value. The assertion below
  // then fails with the game's output in its message.
  const nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary.value("frames", 0), 5);

  const fs::path shot = dir.path() / "shot.png";
  const GameRun asked = RunGame(dir, no_display, "--debug --frames 5 --screenshot '" + shot.string() + "'");
  // Falling back to headless is fine for a plain run, which ended with 0 above. Here a picture was
  // asked for that nobody can take, so the status has to say so.
  EXPECT_EQ(asked.status, 1) << "a screenshot that could not be taken";
  EXPECT_FALSE(fs::exists(shot));
}

// A screenshot that cannot be written whole is a failure: one line names the file, the status is
// 1, and no partial picture is left behind.
TEST(WindowScreenshot, AScreenshotThatCannotBeWrittenIsOneLineAndStatusOneAndLeavesNoPartialFile) {
  if (XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed";
  const VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  TempDir dir;
  const std::string window = "SDL_AUDIODRIVER=dummy";
  auto lines_naming = [](const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
  };
  // Every write to /dev/full fails: a buffered writer finds out only when it closes.
  const GameRun full = RunGame(dir, window, "--debug --frames 5 --screenshot /dev/full");
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_EQ(lines_naming(full.err, "screenshot"), 1) << full.err;
  EXPECT_EQ(lines_naming(full.err, "/dev/full"), 1) << full.err;

  // A limit of 8 KB on the files the game writes: the picture's first blocks go, the rest fail.
  const fs::path shot = dir.path() / "shot.png";
  // The trap makes the process ignore the signal for an oversized file, so that a write fails with
  // an error instead of killing the game; exec passes the ignored signal on. The 16 blocks of 512
  // bytes are the 8 KB. The last sh fills $0, so the binary and arguments that RunGame appends
  // become "$@".
  const GameRun cut = RunGame(dir, window + " sh -c 'trap \"\" XFSZ; ulimit -f 16; exec \"$@\"' sh",
                              "--debug --frames 5 --screenshot '" + shot.string() + "'");
  EXPECT_EQ(cut.status, 1) << cut.err;
  EXPECT_EQ(lines_naming(cut.err, shot.string()), 1) << cut.err;
  EXPECT_FALSE(fs::exists(shot)) << "a partial picture was left";

  // Without the limit the same picture is saved whole.
  const GameRun whole = RunGame(dir, window, "--debug --frames 5 --screenshot '" + shot.string() + "'");
  EXPECT_EQ(whole.status, 0) << whole.err;
  const std::optional<Picture> picture = ReadPicture(shot);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 960);
  // Shows that the limited run really met its limit: had the whole picture been smaller than 8 KB,
  // the earlier failure would have had another cause.
  EXPECT_GT(fs::file_size(shot), 8u * 1024) << "the limit above did not cut the picture";
}

// The names of fish and cannons are a developer's aid: the game as a player starts it (a guest on
// a game server, no --debug) writes none on the sea; debug mode does.
TEST(WindowScreenshot, SpriteNamesAreWrittenInDebugModeOnly) {
  if (XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  testsupport::DevGameServer server;
  std::ifstream shipped(fs::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json", std::ios::binary);
  const std::string settings = server.SettingsText(std::string(std::istreambuf_iterator<char>(shipped), {}));
  ASSERT_FALSE(settings.empty());
  // Each of these unnamed streams closes at the end of its statement, so the files are complete
  // before the game is started with them.
  std::ofstream(dir.path() / "settings.json") << settings;
  std::ofstream(dir.path() / "config.json") << server.ConfigText();
  std::ofstream(dir.path() / "guest.script") << "at 0.5 click onBubble_ChoiNgay\n";
  // The names' ink on a picture of the play scene after `frames` frames.
  auto inkAfter = [&](const std::string& name, const std::string& options) -> std::optional<std::size_t> {
    const fs::path shot = dir.path() / (name + ".png");
    const fs::path out = dir.path() / (name + ".txt");
    // The -a option picks a free display number, so tests running side by side do not collide. The
    // virtual screen is larger than the 960 x 560 window, and the seed and the frame count are the
    // same for both runs, which leaves the options as the difference.
    const std::string command = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' '" +
                                std::string(FISHTABLE_BINARY) + "' " + options + " --seed 5 --frames 300 --screenshot '" +
                                shot.string() + "' --data-dir '" + (dir.path() / name).string() + "' >'" +
                                out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    // The picture means something only if the run reached the play scene; a guest stuck at an
    // earlier screen would also show no names.
    EXPECT_NE(text.str().find("\"scene\":\"game\""), std::string::npos) << text.str();
    std::optional<Picture> picture = ReadPicture(shot);
    if (!picture) return std::nullopt;
    // The labels' ink and its smoothed edges; the fish's eyes come near it too.
    return picture->Count(SdlRenderer::kLabelColor, 20);
  };
  const std::optional<std::size_t> player =
      inkAfter("player", "--config '" + (dir.path() / "config.json").string() + "' --settings '" +
                             (dir.path() / "settings.json").string() + "' --script '" +
                             (dir.path() / "guest.script").string() + "'");
  const std::optional<std::size_t> debug = inkAfter("debug", "--debug --balance 100000");
  ASSERT_TRUE(player && debug);
  // The two limits are far apart on purpose: fewer than 60 pixels is what the fish's eyes may add
  // up to, and more than 150 needs written names.
  EXPECT_LT(*player, 60u) << "names on the sea without --debug";
  EXPECT_GT(*debug, 150u) << "no names in debug mode";
}

// The game itself: the play scene in debug mode, drawn in a window on Xvfb with the cannon firing.
TEST(WindowScreenshot, TheGameDrawsTheSeaFishCannonAndSeatTexts) {
  if (XvfbMissing()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  // The seed fixes which fish have entered by the last frame, so the picture is the same every run.
  const fs::path shot = dir.path() / "game.png";
  const fs::path out = dir.path() / "out.txt";
  const std::string command = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' '" +
                              std::string(FISHTABLE_BINARY) + "' --debug --balance 100000 --hold-fire 480,420 " +
                              "--seed 5 --frames 240 --screenshot '" + shot.string() + "' --data-dir '" +
                              (dir.path() / "data").string() + "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_EQ(status, 0) << text.str();

  // The summary's last line: the held fire paid for shots.
  std::string line, last;
  // The log and the summary share one file here because of 2>&1. The summary is the last line that
  // starts with a brace, whatever else was printed before it.
  while (std::getline(text, line)) {
    if (!line.empty() && line.front() == '{') last = line;
  }
  const nlohmann::json summary = nlohmann::json::parse(last, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << text.str();
  EXPECT_EQ(summary.value("frames", 0), 240);
  EXPECT_GT(summary.value("spent", 0), 0) << "no shot was fired";  // kills may pay the balance back

  std::optional<Picture> picture = ReadPicture(shot);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width, 960);
  ASSERT_EQ(picture->height, 560);
  const std::size_t all = picture->pixels.size();
  std::set<std::uint32_t> colours;
  // Packs a colour into one number, eight bits a channel, so that the set counts distinct colours.
  for (SDL_Color p : picture->pixels) colours.insert((p.r << 16) | (p.g << 8) | p.b);
  EXPECT_GT(colours.size(), 20u) << "a blank or nearly single-colour picture";

  // The sea of the first background: its gradient's top colour along the top row.
  const SDL_Color surface = SdlRenderer::SeaGradient(GameLooks(), "Background/GuiGP13").first;
  std::size_t top_row = 0;
  // Adding 960 to x reads the second row from the top, just inside the picture's edge. More than
  // 480 matches means that over half of the row has the gradient's top colour.
  for (int x = 0; x < picture->width; ++x) top_row += SameColor(picture->pixels[static_cast<std::size_t>(960 + x)], surface, 12);
  EXPECT_GT(top_row, 480u) << "the sea";
  // kSeaColor is the plain sea behind everything. In the play scene the background has to cover
  // it, so less than a tenth of the picture may still show it.
  EXPECT_LT(picture->Count(SdlRenderer::kSeaColor), all / 10) << "a flat sea";
  std::size_t fish = 0;
  for (const char* family : {"old_fish", "qeto_fish"}) {
    for (int t = 0; t <= 16; ++t) {
      // Counts exact matches of each of the 34 fish colours. Smoothed or shaded pixels do not
      // count, so the total is lower than the area the fish really cover.
      fish += picture->Count(SdlRenderer::PlaceholderColor(GameLooks(), "fish/" + std::string(family) + std::to_string(t)));
    }
  }
  EXPECT_GT(fish, 500u) << "the fish";
  EXPECT_GT(picture->Count(SdlRenderer::PlaceholderColor(GameLooks(), "cannon/cannonUser")), 200u) << "the cannon";
  // The seat's name text is white, and nothing else is nearly white.
  EXPECT_GT(picture->Count({255, 255, 255, 255}, 24), 15u) << "the seat texts";
}

}  // namespace
