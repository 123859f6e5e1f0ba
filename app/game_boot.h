#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/sdl_window.h"
#include "state/storage_local.h"
#include "state/util.h"

namespace engine {
class Engine;
class FolderLock;
class Preferences;
class Settings;
}  // namespace engine

// The start of the game, one for the program and the window benchmark, so that both play the same
// game: the engine at the reference screen of 960 x 560 with the generator's seed, the settings
// (their cipher values checked), the server configuration of the command line, the data folder's
// lock and the preference store, the state record and every setting the layers read (the
// interface's, the request limits, the chat's, the slot machine's, the log's switch), the main
// camera, the window when one is asked for, the shipped content and the first scene: the play in
// debug mode, else the main menu. What it made lives as long as the object and is undone in the
// reverse order.
class GameBoot {
 public:
  static constexpr int kScreenWidth = 960;
  static constexpr int kScreenHeight = 560;

  struct Options {
    std::uint32_t seed = 0;
    // Play without a server (Constant::isDebugMode), straight in the play scene.
    bool debug = false;
    // Empty: the assets' settings.json.
    std::filesystem::path settingsFile;
    // A configuration text in place of the shipped one; empty: the shipped one.
    std::filesystem::path configFile;
    // The data folder of the preferences, held locked while the game runs; empty keeps them in
    // memory and writes no file (the benchmark).
    std::filesystem::path dataDir;
    // The window, when one is asked for (its size and font file are filled in here); without one
    // the game runs headless.
    std::optional<engine::sdl::WindowOptions> window;
  };

  // Starts the game; nullptr after a one-line reason in *error (no program name in it) and the
  // exit status the program gives for it in *status: 2 for the settings and the configuration,
  // 1 for a data folder another game holds or a first scene that does not load. A window that
  // cannot be opened stops nothing: window() is null and windowError() says why.
  static std::unique_ptr<GameBoot> Start(const Options& options, std::string* error, int* status);

  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  engine::Engine& engine() { return *engine_; }
  const engine::Settings& settings() const { return *settings_; }
  // The window, null when none was asked for or it could not be opened.
  engine::sdl::SdlWindow* window() { return window_.get(); }
  const std::string& windowError() const { return window_error_; }
  // Closes the window, if there is one (the program does so before its summary).
  void CloseWindow() { window_.reset(); }

 private:
  GameBoot();
  // Each step of Start; false with *error and *status set.
  bool LoadSettings(const Options& options, std::string* error, int* status);
  bool LoadConfiguration(const Options& options, std::string* error, int* status);
  bool OpenStore(const Options& options, std::string* error, int* status);
  void ApplySettings(const Options& options);

  // Declared in the order they are made, so that they are undone in the reverse one.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Settings> settings_;
  std::unique_ptr<engine::FolderLock> data_lock_;
  std::unique_ptr<engine::Preferences> preferences_;
  std::optional<StorageLocal::Binding> preferences_binding_;
  std::optional<Util::MainCameraBinding> camera_binding_;
  std::unique_ptr<engine::sdl::SdlWindow> window_;
  std::string window_error_;
};
