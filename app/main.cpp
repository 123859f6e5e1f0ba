// fishtable: the fish-shooting table. Parses the command line, starts the game (GameBoot, the start
// the window benchmark takes too) and runs the frame loop: in the window when a display is there,
// else headless.

#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/game_boot.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/input_script_runner.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/sdl/sdl_window.h"
#include "engine/http.h"
#include "net/kept_requests.h"
#include "play/game_update.h"
#include "play/play_stats.h"
#include "play/player_controller.h"
#include "play/seat_listener_port.h"
#include "screens/chat_new_gui.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

namespace {

// Debug mode empties the balance when the cannon takes its seat, so the starting balance of
// --balance comes right after that, once; the balance at the first seat is the summary's start,
// and the balance changes tallied before it are not part of the run.
void ForgetEarlierChanges() {
  Constant::tally.other = 0;
  Constant::tally.otherByKind.clear();
}

class StartingBalance : public SeatListenerPort {
 public:
  StartingBalance(std::optional<std::int32_t> balance, bool& given, std::optional<std::int32_t>& start)
      : balance_(balance), given_(given), start_(start) {}
  void onSeatTaken() override {
    if (balance_ && !given_) {
      given_ = true;
      Constant::SetScoreUser(*balance_);
    }
    if (!start_) {
      start_ = PlayerController::getPlayerScore();
      ForgetEarlierChanges();
    }
  }

 private:
  std::optional<std::int32_t> balance_;
  bool& given_;
  std::optional<std::int32_t>& start_;
};

constexpr int kScreenWidth = GameBoot::kScreenWidth;
constexpr int kScreenHeight = GameBoot::kScreenHeight;
constexpr int kDefaultHeadlessFrames = 600;

constexpr const char* kUsage =
    "usage: fishtable [--headless] [--frames N] [--debug] [--data-dir DIR] [--settings FILE]\n"
    "                 [--config FILE] [--hold-fire X,Y] [--balance N] [--screenshot FILE]\n"
    "                 [--script FILE] [--seed N] [--real-time]\n"
    "  --headless        run without a window and print a summary as one JSON line\n"
    "  --real-time       headless frames follow the clock (1/60 s each), as the window's do\n"
    "  --frames N        run N frames of 1/60 s of game time, then stop\n"
    "  --screenshot FILE with --frames N: save the window as PNG after the last frame\n"
    "  --debug           play without a server (built-in login, no network probe); the window\n"
    "                    writes the names of fish, cannons and effects on their shapes\n"
    "  --data-dir DIR    keep the preference file in DIR (default: $XDG_DATA_HOME/fishtable)\n"
    "  --settings FILE   read the settings from FILE instead of assets/settings.json\n"
    "  --config FILE     read the server configuration from FILE instead of assets/Text/myJSON.json\n"
    "  --hold-fire X,Y   hold the primary pointer at screen pixel X,Y from the first frame\n"
    "  --balance N       start the user with N points (set once the cannon has taken its seat)\n"
    "  --script FILE     run the input script FILE (lines \"at SECONDS type|click|key|hold|release|wheel ...\");\n"
    "                    a line that cannot be read or names nothing at its time stops the run, exit 2\n"
    "  --seed N          start every random generator from N (0 to 4294967295); default: from the clock\n"
    "  --help            show this text\n";

struct Options {
  bool headless = false;
  bool real_time = false;
  bool debug = false;
  std::optional<int> frames;
  std::filesystem::path data_dir;
  std::filesystem::path settings_file;
  std::filesystem::path config_file;
  std::optional<engine::Vector2> hold_fire;
  std::optional<int> balance;
  std::filesystem::path screenshot;
  std::filesystem::path script;
  std::optional<std::uint32_t> seed;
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

// "X,Y" inside the screen, by the same rule as a script's "hold".
std::optional<engine::Vector2> ParseScreenPoint(std::string_view text) {
  return engine::InputScript::ParseScreenPoint(text, {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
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
    } else if (arg == "--real-time") {
      options.real_time = true;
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
    } else if (arg == "--config") {
      auto v = value();
      if (!v || v->empty()) return UsageError("--config needs a file");
      options.config_file = std::string(*v);
    } else if (arg == "--hold-fire") {
      auto v = value();
      if (!v) return UsageError("--hold-fire needs a screen point X,Y");
      auto point = ParseScreenPoint(*v);
      if (!point) {
        return UsageError("--hold-fire takes a screen point X,Y in pixels inside 960 x 560, not \"" +
                          std::string(*v) + "\"");
      }
      options.hold_fire = *point;
    } else if (arg == "--balance") {
      auto v = value();
      if (!v) return UsageError("--balance needs a number of points");
      auto n = ParseCount(*v);
      if (!n) return UsageError("--balance takes a whole number of points, 0 or more, not \"" + std::string(*v) + "\"");
      options.balance = *n;
    } else if (arg == "--screenshot") {
      auto v = value();
      if (!v || v->empty()) return UsageError("--screenshot needs a file");
      options.screenshot = std::string(*v);
    } else if (arg == "--script") {
      auto v = value();
      if (!v || v->empty()) return UsageError("--script needs a file");
      options.script = std::string(*v);
    } else if (arg == "--seed") {
      auto v = value();
      if (!v) return UsageError("--seed needs a number");
      std::uint32_t seed = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (v->empty() || ec != std::errc() || end != v->data() + v->size()) {
        return UsageError("--seed takes a whole number from 0 to 4294967295, not \"" + std::string(*v) + "\"");
      }
      options.seed = seed;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (!options.screenshot.empty()) {
    if (options.headless) return UsageError("--screenshot saves the window, so it cannot go with --headless");
    if (!options.frames) return UsageError("--screenshot needs --frames N, the number of frames to run first");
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

// A seed from the clock, for runs without --seed: the nanoseconds folded into 32 bits.
std::uint32_t SeedFromClock() {
  const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// The chat panel of the scene at the end: its connection state, its channels and labels, and what
// it received from other players. Null when the scene has no chat panel or the panel never
// connected.
nlohmann::ordered_json ChatReport(engine::Engine& engine) {
  const ChatNewGui* chat = engine.activeScene().FindObjectOfType<ChatNewGui>(true);
  if (!chat || !chat->chatClient) return nullptr;
  nlohmann::ordered_json report;
  report["state"] = engine::ChatStateName(chat->chatClient->state());
  report["channels"] = chat->chatClient->PublicChannelNames();
  report["selected"] = chat->selectedChannelName;
  auto labels = nlohmann::ordered_json::array();
  for (const auto& entry : chat->channelToggles) labels.push_back(entry.first);
  report["labels"] = labels;
  report["received"] = chat->receivedCount();
  report["last_received"] = std::vector<std::string>(chat->lastReceived().begin(), chat->lastReceived().end());
  return report;
}

std::string Summary(engine::Engine& engine, int frames, std::uint32_t seed, std::int32_t balance_start,
                    nlohmann::ordered_json chat) {
  const GameUpdate& play = GameUpdate::Instance();
  nlohmann::ordered_json summary;
  summary["frames"] = frames;
  summary["seed"] = seed;
  summary["game_time"] = engine.time().time();
  summary["scene"] = engine.activeScene().name();
  summary["play_state"] = StateName(play.m_gamestate);
  summary["seat"] = play.playGunPosition;
  summary["first_in_room"] = play.m_isFirstInRoom;
  summary["network"] = GameUpdate::m_NetworkConnection;
  summary["debug"] = Constant::isDebugMode;
  summary["user_name"] = Constant::m_UserName;
  summary["user_type"] = Constant::m_UserType;
  summary["balance"] = PlayerController::getPlayerScore();
  summary["spins"] = PlayerController::getPlayerSpin();
  summary["fish_spawned"] = PlayStats::fishSpawned;
  summary["fish_alive_max"] = PlayStats::fishAliveMax;
  summary["party_waves"] = PlayStats::partyWaves;
  summary["shots"] = Constant::tally.shots;
  summary["kills"] = Constant::tally.kills;
  summary["spent"] = Constant::tally.spent;
  summary["won"] = Constant::tally.won;
  summary["ai_seated"] = PlayStats::aiSeated;
  summary["ai_shots"] = Constant::tally.otherShots;
  summary["ai_kills"] = Constant::tally.otherKills;
  summary["events"] = {{"thantai", PlayStats::eventsThanTai},
                       {"dragon", PlayStats::eventsDragon},
                       {"frozen_mermaid", PlayStats::eventsFrozenMermaid},
                       {"chronofish", PlayStats::eventsChronoFish}};
  summary["other"] = Constant::tally.other;
  summary["other_by_kind"] = nlohmann::ordered_json::object();
  for (const auto& [kind, net] : Constant::tally.otherByKind) summary["other_by_kind"][kind] = net;
  summary["balance_start"] = balance_start;
  summary["balance_end"] = PlayerController::getPlayerScore();
  summary["submissions"] = GuiController::submissionsSent;
  summary["message_type"] = GuiController::lastMessage().type;
  summary["message_text"] = GuiController::lastMessage().text;
  summary["chat"] = std::move(chat);
  // Texts from outside that are not UTF-8 show with replacement characters instead of stopping the run.
  return summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// SIGINT and SIGTERM end a headless run the way a closed window ends one: at the next frame the
// program quits, settles the play and sends its last submission. (The window's SDL turns both
// signals into its quit event.)
volatile std::sig_atomic_t g_stop_signal = 0;

void StopOnSignal(int) { g_stop_signal = 1; }

void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = StopOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

// Headless frames follow no clock, so a run would reach its scripted steps long before the
// server answers. While a request is in flight the next frame waits for it, up to a few seconds
// of real time; a server that keeps a request that long stops the pacing for the rest of the run.
// With `realTime` each frame also lasts 1/60 s of the clock at least, so that a run talks live
// with other programs (another game over the chat); after a stall the schedule starts again from
// then, as in the window.
void RunHeadless(engine::Engine& engine, int frames, bool realTime) {
  constexpr double kWaitSeconds = 5.0;
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  Clock::time_point next = Clock::now();
  bool paced = true;
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    if (g_stop_signal) {
      engine.RequestQuit();
      break;
    }
    if (paced && engine.http().inFlight() > 0 && !engine.http().Drain(kWaitSeconds)) {
      std::cerr << "fishtable: a request took more than " << kWaitSeconds
                << " s; headless frames no longer wait for the server\n";
      paced = false;
    }
    engine.Step();
    if (realTime) {
      next += kFrame;
      const Clock::time_point now = Clock::now();
      if (next + kFrame < now) next = now;
      std::this_thread::sleep_until(next);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto code = ParseOptions(argc, argv, options)) return *code;

  // A script that cannot be read stops the program before anything runs.
  std::optional<engine::InputScript> script;
  if (!options.script.empty()) {
    std::string why;
    script = engine::InputScript::Load(options.script, &why,
                                       {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
    if (!script) {
      std::cerr << "fishtable: " << why << "\n";
      return 2;
    }
  }

  // Without --seed the seed comes from the clock; the summary names it, so a run can be replayed.
  const std::uint32_t seed = options.seed.value_or(SeedFromClock());
  GameBoot::Options boot_options;
  boot_options.seed = seed;
  boot_options.debug = options.debug;
  boot_options.settingsFile = options.settings_file;
  boot_options.configFile = options.config_file;
  boot_options.dataDir = options.data_dir.empty() ? DefaultDataDir() : options.data_dir;
  if (!options.headless) {
    engine::sdl::WindowOptions window_options;
    window_options.debugLabels = options.debug;
    window_options.holdPointer = options.hold_fire;
    boot_options.window = window_options;
  }
  std::string error;
  int status = 0;
  std::unique_ptr<GameBoot> boot = GameBoot::Start(boot_options, &error, &status);
  if (!boot) {
    std::cerr << "fishtable: " << error << "\n";
    return status;
  }
  engine::Engine& engine = boot->engine();
  engine::sdl::SdlWindow* window = boot->window();
  if (!options.headless && !window) {
    std::cerr << "fishtable: " << boot->windowError()
              << "; running headless instead (run with --headless to skip the window)\n";
  }

  // Debug mode empties the balance when the cannon takes its seat, so the starting balance comes
  // right after that, once.
  bool balance_given = false;
  std::optional<std::int32_t> balance_start;
  engine::Ports::Install<SeatListenerPort>(
      std::make_shared<StartingBalance>(options.balance, balance_given, balance_start));
  PlayStats::Install();
  if (options.hold_fire) engine.input().PointerDown(engine::Input::kMouse, *options.hold_fire);
  // The runner writes its one-line error through the log (stderr) and stops the frames.
  engine::InputScriptRunner* script_runner =
      script ? &engine::InputScriptRunner::Attach(engine, std::move(*script)) : nullptr;
  int frames = 0;
  bool screenshot_saved = options.screenshot.empty();
  if (window) {
    const std::int64_t before = engine.time().frameCount();
    screenshot_saved = window->Run({options.frames, options.screenshot});
    frames = static_cast<int>(engine.time().frameCount() - before);
    boot->CloseWindow();
  } else {
    frames = options.frames.value_or(kDefaultHeadlessFrames);
    StopOnSignals();
    const std::int64_t before = engine.time().frameCount();
    RunHeadless(engine, frames, options.real_time);
    frames = static_cast<int>(engine.time().frameCount() - before);
    if (!options.screenshot.empty()) std::cerr << "fishtable: no window, so no screenshot was saved\n";
  }
  if (options.balance && !balance_given) {
    // The seat was never taken: the run starts from this balance.
    Constant::SetScoreUser(*options.balance);
    ForgetEarlierChanges();
  } else if (!balance_start) {
    // The seat was never taken: the run starts from the balance at its end.
    ForgetEarlierChanges();
  }
  // The chat as the play left it (the quit below disconnects it).
  nlohmann::ordered_json chat = ChatReport(engine);
  // Every end of the program quits the same way, whether the window was closed, a signal came, a
  // quit question was answered or the last frame ran: the play settles what is owed (open bets
  // back, wins on their way and spins still turning credited) and sends a forced score submission.
  engine.RequestQuit();
  engine::Ports::Uninstall<SeatListenerPort>();
  // The last submission is on its way: it has a few seconds to reach the server, server or no
  // server, and then the program ends. A submission held back for a transfer goes within the same
  // seconds, once the transfer's reply (or the login that learns the balance after a lost one) has
  // come: kept replies are handled as they complete, with no frame run.
  const auto quitDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (;;) {
    const double left = std::chrono::duration<double>(quitDeadline - std::chrono::steady_clock::now()).count();
    engine.http().Drain(left);
    if (left <= 0 || !KeptRequests::DispatchCompleted(engine)) break;
  }
  if (script_runner && script_runner->failed()) return 2;
  std::cout << Summary(engine, frames, seed, balance_start.value_or(PlayerController::getPlayerScore()), std::move(chat))
            << std::endl;
  return screenshot_saved ? 0 : 1;
}
