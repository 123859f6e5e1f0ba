#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

class SdlDrawWorkers;
class SdlRlePicture;

// The surface SDL's software renderer draws on, for the steps that renderer does slowly: copying
// pictures with transparent parts, filling the sea's rows, adding light and blending a plain
// colour over rectangles. SDL fills a blended rectangle pixel by pixel through generic code;
// these loops do the same arithmetic on whole rows.
//
// With workers, the draws are recorded and drawn together at Flush, the surface cut into
// horizontal bands of about equal work, kBandsPerThread per thread (the caller's included), which
// the threads take one after another (SdlDrawWorkers), each draw clipped to its band: the draws
// keep their order within every band and no two threads write one pixel, so the pixels are
// those of drawing one after the other. The threads pay only where cores are free: a flush is
// shared only while shared flushes have recently drawn faster, per pixel, than the caller alone
// (one flush in kTrialEvery is drawn the other way, to keep both figures current). Whoever draws through the
// renderer on the same surface flushes first, and the window's frame ends with a flush. What is
// recorded can also be launched: the workers draw it while the caller records what comes next,
// and the next flush waits for them before drawing that (the window launches the scene's draws
// and records the interface's meanwhile).
// Without workers (or where none can start) each draw is done at once, as it comes.
//
// Only where the renderer is SDL's software renderer drawing on its window's 32-bit surface, or
// on a surface of its own; elsewhere `available()` is false and every call does nothing and
// gives false (the caller then draws through the renderer).
class SdlDirectDraw {
 public:
  // The workers a window draws with: one fewer than the hardware's threads, at most kMaxWorkers.
  static constexpr int kMaxWorkers = 3;
  static int DefaultWorkers();
  // Recorded draws that cover fewer pixels than this are drawn by the caller alone.
  static constexpr std::int64_t kSerialPixels = 24 * 1024;
  static constexpr int kBandsPerThread = 3;
  // While the workers are idle, recorded draws that cover this many pixels are launched on them
  // at once, so they draw while the caller records what comes next.
  static constexpr std::int64_t kLaunchPixels = 192 * 1024;
  static constexpr int kTrialEvery = 32;

  // `renderer` must outlive this object.
  explicit SdlDirectDraw(SDL_Renderer* renderer, int workers = 0);
  // Draws on `surface` itself (which must outlive this object).
  SdlDirectDraw(SDL_Surface* surface, int workers);
  ~SdlDirectDraw();
  SdlDirectDraw(const SdlDirectDraw&) = delete;
  SdlDirectDraw& operator=(const SdlDirectDraw&) = delete;

  bool available() const;
  // The pixel format of the surface drawn on, SDL_PIXELFORMAT_UNKNOWN when not available.
  Uint32 format() const;

  // Draws what was recorded (after what the renderer holds), so the renderer can draw over it.
  void Flush();
  // Starts drawing what was recorded on the workers and returns at once, so the caller can go on
  // recording while they draw; the next Flush first waits for them. Whoever draws through the
  // renderer on the surface must Flush before, as always. While the workers still draw an earlier
  // launch, this one starts at the first draw recorded after they are done. With little
  // recorded, or without workers, the draws stay recorded for the next Flush.
  void Launch();
  // Stops the workers and starts `workers` others (after a Flush).
  void SetWorkers(int workers);
  int workers() const;
  // Every flush shared between the threads, and every launch made, however little it draws and
  // whatever the timings say.
  void SetShareAlways(bool always) { share_always_ = always; }

  // Copies `picture` (made for format()) with its top-left corner at (x, y), only within `clip`
  // when one is given, at `alpha` (SdlRlePicture::Draw).
  bool Copy(std::shared_ptr<const SdlRlePicture> picture, int x, int y, const SDL_Rect* clip = nullptr,
            Uint8 alpha = 255);
  bool AddLight(const SDL_Rect* rects, int count, SDL_Color light);
  bool BlendFill(const SDL_Rect& rect, SDL_Color colour);
  // Fills the rows of `rect`, row k with `rowPixels[k]` (in format()).
  bool FillRows(const SDL_Rect& rect, const std::uint32_t* rowPixels);

  // Adds the colour of `light` times its alpha to every pixel of `rects` (clipped to `surface`
  // and `clip`), each channel stopping at 255: SDL's additive fill. False, with nothing drawn,
  // for a surface that is not 32 bits a pixel with a byte per colour.
  static bool AddLight(SDL_Surface* surface, const SDL_Rect* rects, int count, SDL_Color light,
                       const SDL_Rect* clip = nullptr);
  // Blends `colour` at its alpha over `rect` (clipped to `surface` and `clip`): SDL's blended fill.
  static bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color colour, const SDL_Rect* clip = nullptr);

 private:
  enum class Kind { Picture, Light, Blend, Rows };
  struct Command {
    Kind kind = Kind::Picture;
    SDL_Rect rect{};          // the picture's drawn part, the filled rectangle, or the lit rows' bounds
    SDL_Point at{};           // the picture's top-left corner
    SDL_Color colour{};       // a picture's alpha is colour.a
    int first = 0;            // the first lit rectangle or row pixel of the command's own
    int count = 0;
    std::shared_ptr<const SdlRlePicture> picture;
  };

  // Draws recorded in order, with the lit rectangles and row pixels they point into.
  struct Batch {
    std::vector<Command> commands;
    std::vector<SDL_Rect> rects;
    std::vector<std::uint32_t> rows;
    // While drawn in bands: the surface and the bands' edges.
    SDL_Surface* target = nullptr;
    std::vector<int> bandEdges;
    void Clear();
  };

  // The surface drawn on (whatever its layout), nullptr without one.
  SDL_Surface* Surface() const;
  // The surface to draw on now, after the renderer has drawn what it holds; nullptr without one.
  SDL_Surface* Target() const;
  bool Recording() const;
  void Record(Command command, SDL_Surface* target);
  // Cuts the surface into `parts` bands of about equal work for `batch`'s draws.
  void CutBands(Batch& batch, SDL_Surface* target, int parts);
  // Waits for the batch launched, if any, to be drawn.
  void Land();
  // Whether the workers still draw a batch launched.
  bool Busy() const;
  // Launches what is recorded (after the batch in flight, waiting for it).
  void StartBatch();
  static void DrawBand(const Batch& batch, SDL_Surface* target, const SDL_Rect& band);
  static void RunBand(void* batch, int part);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Surface* own_ = nullptr;
  bool software_ = false;
  std::unique_ptr<SdlDrawWorkers> workers_;
  bool share_always_ = false;
  // Recent nanoseconds a pixel of flushes drawn alone and shared (0: none yet), and the count of
  // flushes large enough to share.
  double alone_cost_ = 0.0;
  double shared_cost_ = 0.0;
  std::int64_t large_flushes_ = 0;

  Batch recording_;
  std::int64_t pending_pixels_ = 0;
  // The batch the workers draw since Launch, until Land.
  Batch flying_;
  bool in_flight_ = false;
  // A launch asked for while the workers were busy.
  bool launch_wanted_ = false;
  // The rows' work while cutting bands.
  std::vector<std::int64_t> row_work_;
};

}  // namespace engine::sdl
