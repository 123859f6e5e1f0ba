#include "app/game_boot.h"

#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "content/chat_panel.h"
#include "content/content.h"
#include "engine/bounded_file.h"
#include "engine/engine.h"
#include "engine/folder_lock.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/settings.h"
#include "minigames/slot/zor_util.h"
#include "net/server_config.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

GameBoot::GameBoot() : engine_(std::make_unique<engine::Engine>()) {}

GameBoot::~GameBoot() = default;

std::unique_ptr<GameBoot> GameBoot::Start(const Options& options, std::string* error, int* status) {
  std::unique_ptr<GameBoot> boot(new GameBoot());
  engine::Engine& engine = boot->engine();
  engine.camera().SetScreenSize(kScreenWidth, kScreenHeight);
  // The play field and the interface are laid out on a 960 x 560 stage: a window of another shape
  // shows it whole, centred, and more sea around it.
  engine.camera().SetStage(kScreenWidth, kScreenHeight);
  // The engine's generator is the only one of the game: the same seed and options replay a run.
  engine.random().Seed(options.seed);
  if (!boot->LoadSettings(options, error, status)) return nullptr;
  if (!boot->LoadConfiguration(options, error, status)) return nullptr;
  if (!boot->OpenStore(options, error, status)) return nullptr;
  boot->ApplySettings(options);

  // The window comes first, so that the scene starts with the camera at the drawable's size.
  if (options.window) {
    engine::sdl::WindowOptions window = *options.window;
    window.width = kScreenWidth;
    window.height = kScreenHeight;
    window.fontFile = boot->settings_->GetString("fontFile");
    boot->window_ = engine::sdl::SdlWindow::Open(engine, window, &boot->window_error_);
  }

  content::RegisterContent(engine);
  // The game starts in the main menu, where the user logs in; debug mode plays without a server,
  // so it goes to the play scene directly.
  const char* first = options.debug ? "game" : "MainMenu";
  if (!engine.LoadScene(first)) {
    *error = std::string("the scene \"") + first + "\" cannot be loaded";
    *status = 1;
    return nullptr;
  }
  return boot;
}

bool GameBoot::LoadSettings(const Options& options, std::string* error, int* status) {
  const std::filesystem::path file =
      options.settingsFile.empty() ? engine_->resources().AssetsDir() / "settings.json" : options.settingsFile;
  std::optional<engine::Settings> loaded = engine::Settings::Load(file, error);
  if (!loaded) {
    *status = 2;
    return false;
  }
  settings_ = std::make_unique<engine::Settings>(std::move(*loaded));
  // The cipher check warns once per bad value; a refusal is told in one line instead.
  std::vector<std::string> cipher_warnings;
  engine::Log::Sink previous_sink = engine::Log::SetSink(
      [&cipher_warnings](engine::Log::Level, std::string_view line) { cipher_warnings.emplace_back(line); });
  const bool cipher_ok = Util::LoadCipherSettings(*settings_);
  engine::Log::SetSink(previous_sink);
  if (!cipher_ok) {
    *error = "the settings in " + file.string() +
             " hold no usable cipher values (\"cipherPassphrase\" and \"cipherIV\" of 16 printable ASCII"
             " characters, \"cipherSalt\" of 8)";
    *status = 2;
    return false;
  }
  for (const std::string& line : cipher_warnings) engine::Log::Warning(line);
  return true;
}

bool GameBoot::LoadConfiguration(const Options& options, std::string* error, int* status) {
  if (options.configFile.empty()) return true;
  engine::BoundedFile::Result read = engine::BoundedFile::Read(options.configFile, ServerConfig::kMaxFileBytes);
  if (!read) {
    *error = "cannot read the configuration file " + options.configFile.string() + ": it " + read.problem;
    *status = 2;
    return false;
  }
  if (std::optional<std::string> reason = ServerConfig::Check(read.text)) {
    *error = "the configuration file " + options.configFile.string() + " " + *reason;
    *status = 2;
    return false;
  }
  ServerConfig::SetOverride(std::move(read.text));
  return true;
}

bool GameBoot::OpenStore(const Options& options, std::string* error, int* status) {
  if (options.dataDir.empty()) {
    preferences_ = std::make_unique<engine::Preferences>();
  } else {
    // One game at a time keeps its preferences in a data folder: a second one would save over the
    // first one's keys (the session, the device identifier).
    std::string lock_error;
    switch (engine::FolderLock::Acquire(options.dataDir, &data_lock_, &lock_error)) {
      case engine::FolderLock::Result::kLocked:
        break;
      case engine::FolderLock::Result::kBusy:
        *error = "another game is running on the data folder " + options.dataDir.string();
        *status = 1;
        return false;
      case engine::FolderLock::Result::kFailed:
        std::cerr << "fishtable: the data folder " << options.dataDir.string() << " " << lock_error
                  << "; the preferences may not be saved\n";
        break;
    }
    preferences_ = std::make_unique<engine::Preferences>(options.dataDir / "preferences.json");
  }
  preferences_binding_.emplace(*preferences_);
  return true;
}

void GameBoot::ApplySettings(const Options& options) {
  const engine::Settings& settings = *settings_;
  Constant::Init(kScreenWidth, kScreenHeight, settings);
  Constant::isDebugMode = options.debug;
  GuiController::LoadSettings(settings);
  engine_->http().SetLimits(engine::Http::Limits::FromSettings(settings));
  content::LoadChatSettings(settings);
  Zor::ZorUtil::LoadSettings(settings);
  if (!options.dataDir.empty()) Zor::ZorUtil::documentsFolder = options.dataDir;
  engine::Log::SetDiagnosticsEnabled(Constant::isEnableLog);
  camera_binding_.emplace(engine_->camera());
}
