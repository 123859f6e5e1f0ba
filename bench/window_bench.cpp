// The window's frame time with a full sea: the play scene in debug mode, drawn at 960 x 560 by
// SDL's software renderer, with the cannon firing. Prints the median and the 99th percentile of
// the whole frame (engine step, audio, drawing, showing) and of its parts. Without a display it
// runs itself again under Xvfb.
//
//   build/window_bench [--frames N] [--warmup N] [--fish N]   (defaults 1200, 600, 60)

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/ports.h"
#include "engine/preferences.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "engine/settings.h"
#include "play/fish_controller.h"
#include "play/herd_fish_controller.h"
#include "play/player_controller.h"
#include "play/seat_listener_port.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

namespace {

// A balance the cannon never runs out of during the measured frames.
class RichSeat : public SeatListenerPort {
 public:
  void onSeatTaken() override { Constant::SetScoreUser(100000000); }
};

constexpr const char* kUnderXvfb = "FISHTABLE_BENCH_UNDER_XVFB";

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
    fish->type = type;
  }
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
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--frames") frames = ParseInt(argv[i + 1], frames);
    if (arg == "--warmup") warmup = ParseInt(argv[i + 1], warmup);
    if (arg == "--fish") wanted_fish = ParseInt(argv[i + 1], wanted_fish);
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    const int code = RerunUnderXvfb(argc, argv);
    if (code >= 0) return code;
  }
  // Sound would only add the device's noise to the figures.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  engine::Engine engine;
  engine.camera().SetScreenSize(960, 560);
  engine.random().Seed(12345);
  std::string error;
  std::optional<engine::Settings> settings =
      engine::Settings::Load(engine.resources().AssetsDir() / "settings.json", &error);
  if (!settings || !Util::LoadCipherSettings(*settings)) {
    std::cerr << "window_bench: " << (settings ? "the settings hold no cipher values" : error) << "\n";
    return 2;
  }
  engine::Preferences preferences;  // in memory: the benchmark writes no file
  StorageLocal::Bind(&preferences);
  Constant::Init(960, 560, *settings);
  Constant::isDebugMode = true;
  GuiController::LoadSettings(*settings);
  Util::SetMainCamera(&engine.camera());

  engine::sdl::WindowOptions options;
  options.vsync = false;
  options.paceTo60 = false;
  options.renderDriver = "software";
  options.fontFile = settings->GetString("fontFile");
  std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::Open(engine, options, &error);
  if (!window) {
    std::cerr << "window_bench: " << error << "\n";
    return 2;
  }

  content::RegisterContent(engine);
  if (!engine.LoadScene("game")) return 1;
  engine::Ports::Install<SeatListenerPort>(std::make_shared<RichSeat>());
  engine.input().PointerDown(engine::Input::kMouse, {480.0f, 380.0f});
  engine.StepFrames(warmup);
  HerdFishController herd(engine);
  const auto wanted = static_cast<std::size_t>(wanted_fish);
  FillSea(engine, herd, wanted);
  engine.Step();

  std::vector<double> total, step, draw;
  std::size_t fish_sum = 0;
  int sprites_sum = 0;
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
    sprites_sum += window->renderer().lastStats().sprites + window->renderer().lastStats().images;
  }
  engine::Ports::Uninstall<SeatListenerPort>();

  std::printf("window_bench: %d frames at %dx%d, renderer %s, %.1f fish and %.1f sprites drawn a frame\n", frames,
              engine.camera().ScreenWidth(), engine.camera().ScreenHeight(), window->rendererName().c_str(),
              static_cast<double>(fish_sum) / frames, static_cast<double>(sprites_sum) / frames);
  std::printf("  frame: median %.2f ms, p99 %.2f ms (target p99 < 16.7 ms: %s)\n", Percentile(total, 0.5),
              Percentile(total, 0.99), Percentile(total, 0.99) < 16.7 ? "met" : "missed");
  std::printf("  step:  median %.2f ms, p99 %.2f ms\n", Percentile(step, 0.5), Percentile(step, 0.99));
  std::printf("  draw:  median %.2f ms, p99 %.2f ms (drawing and showing)\n", Percentile(draw, 0.5),
              Percentile(draw, 0.99));
  window.reset();
  StorageLocal::Bind(nullptr);
  return 0;
}
