// fishtable: the fish-shooting table. Parses the command line, sets up the engine and the game's
// records, and runs the frame loop headless (the window comes with its backend).

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/settings.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

namespace {

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 560;
constexpr int kDefaultHeadlessFrames = 600;

constexpr const char* kUsage =
    "usage: fishtable [--headless] [--frames N] [--debug] [--data-dir DIR] [--settings FILE]\n"
    "  --headless        run without a window and print a summary as one JSON line\n"
    "  --frames N        run N frames of 1/60 s of game time, then stop\n"
    "  --debug           play without a server (built-in login, no network probe)\n"
    "  --data-dir DIR    keep the preference file in DIR (default: $XDG_DATA_HOME/fishtable)\n"
    "  --settings FILE   read the settings from FILE instead of assets/settings.json\n"
    "  --help            show this text\n";

struct Options {
  bool headless = false;
  bool debug = false;
  std::optional<int> frames;
  std::filesystem::path data_dir;
  std::filesystem::path settings_file;
};

int UsageError(const std::string& message) {
  std::cerr << "fishtable: " << message << "\n" << kUsage;
  return 2;
}

std::optional<int> ParseCount(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Returns an exit code when the program should stop at once (help or a bad option).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--debug") {
      options.debug = true;
    } else if (arg == "--frames") {
      auto v = value();
      if (!v) return UsageError("--frames needs a number of frames");
      auto n = ParseCount(*v);
      if (!n) return UsageError("--frames takes a whole number of frames, 0 or more, not \"" + std::string(*v) + "\"");
      options.frames = *n;
    } else if (arg == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return UsageError("--data-dir needs a folder");
      options.data_dir = std::string(*v);
    } else if (arg == "--settings") {
      auto v = value();
      if (!v || v->empty()) return UsageError("--settings needs a file");
      options.settings_file = std::string(*v);
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  return std::nullopt;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fishtable";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "fishtable";
  }
  return std::filesystem::current_path() / ".fishtable";
}

const char* StateName(GameUpdate::GameState state) {
  switch (state) {
    case GameUpdate::gamestate_gameplay: return "gameplay";
    case GameUpdate::gamestate_party: return "party";
    case GameUpdate::gamestate_waitingparty: return "waitingparty";
    case GameUpdate::gamestate_waitingendparty: return "waitingendparty";
    case GameUpdate::gamestate_effectscreen: return "effectscreen";
    case GameUpdate::gamestate_specialFishDie: return "specialFishDie";
    case GameUpdate::gamestate_dragonFishDie: return "dragonFishDie";
  }
  return "unknown";
}

std::string Summary(engine::Engine& engine, int frames) {
  const GameUpdate& play = GameUpdate::Instance();
  nlohmann::ordered_json summary;
  summary["frames"] = frames;
  summary["game_time"] = engine.time().time();
  summary["scene"] = engine.activeScene().name();
  summary["play_state"] = StateName(play.m_gamestate);
  summary["seat"] = play.playGunPosition;
  summary["first_in_room"] = play.m_isFirstInRoom;
  summary["network"] = GameUpdate::m_NetworkConnection;
  summary["debug"] = Constant::isDebugMode;
  summary["user_type"] = Constant::m_UserType;
  summary["balance"] = PlayerController::getPlayerScore();
  return summary.dump();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto code = ParseOptions(argc, argv, options)) return *code;

  engine::Engine engine;
  engine.camera().SetScreenSize(kScreenWidth, kScreenHeight);
  engine.random().Seed(std::random_device{}());

  const std::filesystem::path settings_file =
      options.settings_file.empty() ? engine.resources().AssetsDir() / "settings.json" : options.settings_file;
  std::string error;
  std::optional<engine::Settings> settings = engine::Settings::Load(settings_file, &error);
  if (!settings) {
    std::cerr << "fishtable: " << error << "\n";
    return 2;
  }
  if (!Util::LoadCipherSettings(*settings)) {
    std::cerr << "fishtable: the settings in " << settings_file.string() << " hold no usable cipher values\n";
    return 2;
  }

  engine::Preferences preferences((options.data_dir.empty() ? DefaultDataDir() : options.data_dir) /
                                  "preferences.json");
  StorageLocal::Bind(&preferences);

  Constant::Init(kScreenWidth, kScreenHeight, *settings);
  Constant::isDebugMode = options.debug;
  engine::Log::SetDiagnosticsEnabled(Constant::isEnableLog);
  Util::SetMainCamera(&engine.camera());

  content::RegisterContent(engine);
  if (!engine.LoadScene("game")) return 1;

  if (!options.headless) {
    std::cerr << "fishtable: this build has no window yet; running headless\n";
  }
  const int frames = options.frames.value_or(kDefaultHeadlessFrames);
  engine.StepFrames(frames);
  std::cout << Summary(engine, frames) << std::endl;
  StorageLocal::Bind(nullptr);
  return 0;
}
