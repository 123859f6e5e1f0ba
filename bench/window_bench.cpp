// The window's frame time with a full sea: the play scene in debug mode, started by the program's
// own boot (GameBoot) and drawn at 960 x 560 by SDL's software renderer, with the cannon firing.
// Prints the median and the 99th percentile of the whole frame (engine step, audio, drawing,
// showing) and of its parts, then, in the same run and window, a floor: a minimal frame that
// clears, copies as many small textures as the game drew things and presents; the game's median
// against the floor's is the figure to keep low (target: at most 1.5 times, p99 under 8 ms, the
// resident memory under 60 MB). The floor's frames are drawn in blocks between blocks of the
// game's, so that both meet the machine in the same state (a shared machine's speed drifts within
// a run); the game's clock leaves them out, so its play goes on as if its frames followed one
// another. Without a display it runs itself again under Xvfb.
//
//   build/window_bench [--frames N] [--warmup N] [--fish N] [--draw-workers N]
//   (defaults 1200, 600, 60, and the window's own number of drawing workers)

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_boot.h"
#include "engine/engine.h"
#include "engine/ports.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_shape_cache.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_window.h"
#include "play/fish_controller.h"
#include "play/herd_fish_controller.h"
#include "play/player_controller.h"
#include "play/seat_listener_port.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// A balance the cannon never runs out of during the measured frames.
class RichSeat : public SeatListenerPort {
 public:
  void onSeatTaken() override { Constant::SetScoreUser(100000000); }
};

constexpr const char* kUnderXvfb = "FISHTABLE_BENCH_UNDER_XVFB";
// The floor's frames drawn after every so many of the game's.
constexpr int kFloorBlock = 25;

int ParseInt(std::string_view text, int fallback) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

std::size_t FishCount(engine::Engine& engine) {
  return engine.FindGameObjectsWithTag("Fish").size() + engine.FindGameObjectsWithTag("Boss").size();
}

// Herds until the spawner's own limit, then single fish laid anywhere on the visible sea.
void FillSea(engine::Engine& engine, HerdFishController& herd, std::size_t wanted) {
  if (FishCount(engine) < HerdFishController::kMaxFishForHerd) herd.MakeHerd(-1, true);
  const engine::Vector2 half = Util::WorldSize;
  for (int tries = 0; tries < 100 && FishCount(engine) < wanted; ++tries) {
    const int type = engine.random().Range(0, 17);
    engine::GameObject* object = herd.InitFish(type);
    if (!object) return;
    auto* fish = object->GetComponent<FishController>();
    if (!fish) return;
    fish->Init(engine.random().Range(-half.x, half.x), engine.random().Range(-half.y, half.y),
               engine.random().Range(0, 2) == 0 ? -1 : 1, 0, false, HerdFishController::HurtColor(type));
    fish->body.type = type;
  }
}

// The process's resident memory now and at its peak, in MB, from /proc.
std::pair<double, double> ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  double now = 0.0, peak = 0.0;
  std::string key;
  while (status >> key) {
    double kb = 0.0;
    if (key == "VmRSS:" && status >> kb) now = kb / 1024.0;
    if (key == "VmHWM:" && status >> kb) peak = kb / 1024.0;
  }
  return {now, peak};
}

// The floor: `frames` frames that clear, copy `copies` small blended textures spread over the
// screen and present, on the game's own renderer. Gives each frame's milliseconds.
std::vector<double> FloorFrames(SDL_Renderer* renderer, int frames, int copies) {
  std::vector<double> times;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 48, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return times;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 240, 200, 80, 255));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) return times;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  for (int f = 0; f < frames; ++f) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(renderer, 16, 72, 120, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < copies; ++i) {
      const SDL_FRect dst{static_cast<float>((i * 97 + f * 3) % 900), static_cast<float>((i * 61 + f) % 520), 48.0f,
                          32.0f};
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
  }
  SDL_DestroyTexture(texture);
  return times;
}

// Runs this program again under a virtual X server when no display is set.
int RerunUnderXvfb(int argc, char** argv) {
  if (std::getenv(kUnderXvfb)) return -1;
  setenv(kUnderXvfb, "1", 1);
  std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x800x24", argv[0]};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  execvp("xvfb-run", raw.data());
  std::cerr << "window_bench: no display, and xvfb-run cannot be started\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1200;
  int warmup = 600;
  int wanted_fish = 60;
  int workers = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--frames") frames = ParseInt(argv[i + 1], frames);
    if (arg == "--warmup") warmup = ParseInt(argv[i + 1], warmup);
    if (arg == "--fish") wanted_fish = ParseInt(argv[i + 1], wanted_fish);
    if (arg == "--draw-workers") workers = argv[i + 1] == std::string_view("0") ? 0 : ParseInt(argv[i + 1], workers);
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    const int code = RerunUnderXvfb(argc, argv);
    if (code >= 0) return code;
  }
  // Sound would only add the device's noise to the figures.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // The game as the program starts it (GameBoot), in debug mode, with its preferences in memory
  // (the benchmark writes no file) and a window that draws as fast as it can.
  GameBoot::Options boot_options;
  boot_options.seed = 12345;
  boot_options.debug = true;
  engine::sdl::WindowOptions options;
  options.vsync = false;
  options.paceTo60 = false;
  options.renderDriver = "software";
  options.drawWorkers = workers;
  boot_options.window = options;
  std::string error;
  int status = 0;
  std::unique_ptr<GameBoot> boot = GameBoot::Start(boot_options, &error, &status);
  if (!boot) {
    std::cerr << "window_bench: " << error << "\n";
    return status;
  }
  if (!boot->window()) {
    std::cerr << "window_bench: " << boot->windowError() << "\n";
    return 2;
  }
  engine::Engine& engine = boot->engine();
  engine::sdl::SdlWindow* window = boot->window();

  engine::Ports::Install<SeatListenerPort>(std::make_shared<RichSeat>());
  engine.input().PointerDown(engine::Input::kMouse, {480.0f, 380.0f});
  engine.StepFrames(warmup);
  HerdFishController herd(engine);
  const auto wanted = static_cast<std::size_t>(wanted_fish);
  FillSea(engine, herd, wanted);
  engine.Step();

  const std::int64_t pictures_before = window->renderer().shapeCache().drawn();
  const std::int64_t once_before = window->renderer().shapeCache().drawnOnce();
  std::vector<double> total, step, draw;
  std::size_t fish_sum = 0;
  int sprites_sum = 0;
  std::int64_t things_sum = 0;
  std::vector<double> floor;
  std::int64_t block_things = 0;
  int block_frames = 0;
  for (int i = 0; i < frames; ++i) {
    // The sea is kept full while the cannon shoots its fish down and they swim out.
    if (FishCount(engine) < wanted) FillSea(engine, herd, wanted);
    const auto start = std::chrono::steady_clock::now();
    window->Frame();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    total.push_back(took.count());
    step.push_back(window->lastStepSeconds() * 1000.0);
    draw.push_back(window->lastDrawSeconds() * 1000.0);
    fish_sum += FishCount(engine);
    const auto& drawn = window->renderer().lastStats();
    sprites_sum += drawn.sprites + drawn.images;
    const int things = drawn.sprites + drawn.images + drawn.texts + drawn.particleSystems + drawn.backgrounds +
                       window->lastUiStats().images + window->lastUiStats().texts;
    things_sum += things;
    block_things += things;
    if (++block_frames == kFloorBlock || i + 1 == frames) {
      // As many floor frames, copying as many textures as the block's frames drew things.
      const std::vector<double> block =
          FloorFrames(window->sdlRenderer(), block_frames, static_cast<int>(block_things / block_frames));
      floor.insert(floor.end(), block.begin(), block.end());
      // The game goes on from where it was, as if its frames followed one another.
      window->RestartFrameClock();
      block_things = 0;
      block_frames = 0;
    }
  }
  engine::sdl::SdlShapeCache& cache = window->renderer().shapeCache();
  const double pictures_made = static_cast<double>(cache.drawn() - pictures_before) / std::max(frames, 1);
  const double pictures_once = static_cast<double>(cache.drawnOnce() - once_before) / std::max(frames, 1);
  const auto [resident, resident_peak] = ResidentMegabytes();
  const int copies = static_cast<int>(things_sum / std::max(frames, 1));
  engine::Ports::Uninstall<SeatListenerPort>();

  std::printf("window_bench: %d frames at %dx%d, renderer %s, %d drawing workers, %.1f fish and %.1f sprites drawn a frame\n",
              frames, engine.camera().ScreenWidth(), engine.camera().ScreenHeight(), window->rendererName().c_str(),
              window->renderer().shapeCache().direct().workers(), static_cast<double>(fish_sum) / frames,
              static_cast<double>(sprites_sum) / frames);
  std::printf("  frame: median %.2f ms, p99 %.2f ms (target p99 < 16.7 ms: %s)\n", Percentile(total, 0.5),
              Percentile(total, 0.99), Percentile(total, 0.99) < 16.7 ? "met" : "missed");
  std::printf("  step:  median %.2f ms, p99 %.2f ms\n", Percentile(step, 0.5), Percentile(step, 0.99));
  std::printf("  draw:  median %.2f ms, p99 %.2f ms (drawing and showing)\n", Percentile(draw, 0.5),
              Percentile(draw, 0.99));
  const double floor_median = Percentile(floor, 0.5);
  const double ratio = floor_median > 0.0 ? Percentile(total, 0.5) / floor_median : 0.0;
  std::printf("  floor: median %.2f ms, p99 %.2f ms (clear, %d texture copies, present; %d frames at a time between the game's)\n",
              floor_median, Percentile(floor, 0.99), copies, kFloorBlock);
  std::printf("  ratio: game median / floor median = %.2f (target at most 1.5: %s); game p99 %.2f ms (target < 8 ms: %s)\n",
              ratio, ratio <= 1.5 ? "met" : "missed", Percentile(total, 0.99),
              Percentile(total, 0.99) < 8.0 ? "met" : "missed");
  std::printf("  shape cache: %zu pictures in %.1f MB, %.2f new pictures a frame, %.2f more painted for one copy\n",
              cache.size(), static_cast<double>(cache.bytes()) / (1024.0 * 1024.0), pictures_made, pictures_once);
  std::printf("  texts: %zu cached in %.2f MB\n", window->text().cachedCount(),
              static_cast<double>(window->text().bytes()) / (1024.0 * 1024.0));
  std::printf("  memory: resident %.1f MB, peak %.1f MB (target under 60 MB: %s)\n", resident, resident_peak,
              resident_peak < 60.0 ? "met" : "missed");
  boot->CloseWindow();
  return 0;
}
