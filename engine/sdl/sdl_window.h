#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/vector.h"

// SDL's own declarations stay inside engine/sdl: the program that opens the window sees only these.
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlAudio;
class SdlInput;
class SdlRenderer;
class SdlText;
class SdlUrlOpener;

// Creation parameters of the window.
struct WindowOptions {
  std::string title = "fishtable";
  int width = 960;
  int height = 560;
  // Wait for the display's refresh before showing a frame.
  bool vsync = true;
  // Hold frames to at most 60 a second, so that game time (1/60 s a frame) keeps pace with the
  // clock on a display that refreshes faster, or not at all.
  bool paceTo60 = true;
  // The font file named by the settings ("fontFile"); empty: DejaVu Sans through fontconfig.
  std::filesystem::path fontFile;
  bool audio = true;
  // An SDL render driver to ask for ("software", "opengl"); empty: SDL's choice.
  std::string renderDriver;
  // Threads that share the software renderer's direct drawing with the main one (SdlDirectDraw);
  // below 0: SdlDirectDraw::DefaultWorkers(), 0: the main thread draws alone.
  int drawWorkers = -1;
  // The figures' debug labels written on their shapes (the --debug look: the names of fish,
  // cannons and effects, which the game gives).
  bool debugLabels = false;
  // The primary pointer held down at this screen point (pixels from the bottom-left) from the
  // first frame, whatever the real mouse does (--hold-fire).
  std::optional<Vector2> holdPointer;
};

// The desktop window: an SDL2 window and renderer, resizable, drawing the engine's scenes
// (SdlRenderer), taking the mouse, touches and keys (SdlInput) and playing sounds (SdlAudio).
//
// A frame: the window's events are handed to the engine's input and window state; the engine
// steps once (1/60 s of game time; the frame clock moves by the real time since the last frame,
// at most kMaxFrameSeconds); audio follows the sources; the scene is drawn and shown. Resizing
// sets the camera's screen size to the drawable's pixels. Closing the window asks the engine to
// quit. Minimising it (or the system sending the application to the background) pauses the
// application and stops the frames until it is restored; losing the focus only releases what is
// held down.
class SdlWindow {
 public:
  static constexpr double kMaxFrameSeconds = 0.25;

  // Opens the window over `engine`, whose camera takes the drawable's size. Gives nullptr with a
  // one-line reason in *error when SDL's video does not start (no display) or the window or
  // renderer cannot be made.
  //
  // The video driver: the one SDL_VIDEODRIVER names when it is set; else the first of SDL's
  // drivers that shows a window to someone (X11, Wayland, KMS/DRM, ...), never one that draws
  // nowhere ("offscreen", "dummy", "evdev"), so that a machine without a display runs headless
  // rather than in an invisible window. The software renderer presents its frames straight to
  // the window's surface, not through an OpenGL texture.
  static std::unique_ptr<SdlWindow> Open(Engine& engine, const WindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // What Run does: frames until the engine's quit (or `frames` frames, when given), then, with a
  // screenshot file, the last frame saved as PNG.
  struct RunOptions {
    std::optional<int> frames;
    std::filesystem::path screenshot;
  };
  // Runs the main loop. Returns false when the screenshot could not be saved (the reason is
  // logged).
  bool Run(const RunOptions& options);

  // One frame as described above. Returns false once the engine has been asked to quit. With
  // `screenshot`, the frame is saved as PNG before it is shown; *saved tells whether that worked.
  bool Frame(const std::filesystem::path& screenshot = {}, bool* saved = nullptr);

  // Draws the current state of the scene without stepping the engine. With `syncAudio` (a
  // frame's own drawing) the sound is brought up to the step just run while the drawing workers
  // draw the scene.
  void Redraw(bool syncAudio = false);
  // Saves what the renderer holds now (before it is shown) as a PNG file. Every write and the
  // close are checked: on a failure (a full disk, /dev/full) a partial regular file is removed
  // and false comes back with the reason.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error);
  // Writes `bytes` as the whole of `file` (created or truncated); false with the reason when a
  // write, the sync or the close fails, after removing what was written of a regular file.
  static bool WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes,
                             std::string* why);

  // The application pause that a window event means: true for minimising or going to the
  // background, false for restoring or coming back; nothing for every other event (a focus loss
  // among them).
  static std::optional<bool> PauseChange(const SDL_Event& event);
  // The video drivers tried, in order, when SDL_VIDEODRIVER is not set: those among `available`
  // that show a window.
  static std::vector<std::string> DisplayDrivers(const std::vector<std::string>& available);

  // Handles one SDL event: window state, quit, and input for the engine.
  void HandleEvent(const SDL_Event& event);

  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  SdlRenderer& renderer() { return *scene_renderer_; }
  SdlText& text() { return *text_; }
  // What the last frame's interface drawing drew: images, texts, elements left out under a panel
  // that covers them, drawn button marks, sprites drawn with their interface element.
  struct UiStats {
    int images = 0;
    int texts = 0;
    int covered = 0;
    int marks = 0;
    int sprites = 0;
  };
  const UiStats& lastUiStats() const { return last_ui_stats_; }
  SdlAudio* audio() { return audio_.get(); }
  bool paused() const { return paused_; }
  // The name of the SDL render driver in use ("software", "opengl", ...).
  std::string rendererName() const;
  // Seconds spent in the last frame's engine step and in drawing it.
  double lastStepSeconds() const { return last_step_seconds_; }
  double lastDrawSeconds() const { return last_draw_seconds_; }
  // The next frame steps the engine by the time since now: what ran in between (a benchmark's
  // own drawing in the window) is not the game's time.
  void RestartFrameClock();

 private:
  SdlWindow(Engine& engine, const WindowOptions& options);
  bool Create(std::string* error);
  bool StartVideo(std::string* error);
  void UpdateScreenSize();
  void PumpEvents();
  void Pace();
  double Now() const;
  // The surface as PNG bytes (SDL_image's encoder, into memory).
  static bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>* png);

  Engine& engine_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool video_ = false;
  std::unique_ptr<SdlText> text_;
  std::unique_ptr<SdlRenderer> scene_renderer_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlUrlOpener> url_opener_;  // installed on the engine's device while the window lives
  bool paused_ = false;
  bool stepped_ = false;  // the last Frame stepped the engine
  std::int64_t frames_ = 0;
  std::uint64_t last_frame_ = 0;
  std::uint64_t next_deadline_ = 0;
  double last_step_seconds_ = 0.0;
  double last_draw_seconds_ = 0.0;
  UiStats last_ui_stats_;
};

}  // namespace engine::sdl
