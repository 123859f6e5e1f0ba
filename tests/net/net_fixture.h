#pragma once

// The fixture of the request tests: a real loopback game server, a fresh test world with the game's
// content and the test cipher, the server configuration pointed at the loopback server, and what
// the screens were asked to show, read from their own record of it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "engine/input_field.h"
#include "engine/input_script.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/settings.h"
#include "net/data_service.h"
#include "net/device_identity.h"
#include "net/mm_data_service.h"
#include "net/server_config.h"
#include "net/session_store.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/dev_game_server.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_world.h"

namespace nettest {

inline constexpr const char* kDeviceID = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kGuestPassword = "246810";
inline constexpr const char* kHotLine = "0909123456";

// A message shown by the play scene's message panel or the menu's notice panel (type 0).
using Shown = GuiController::LastMessage;

// What the panels have shown since the fixture started or was last cleared: the interface's own
// record of its messages and notices.
class ShownMessages {
 public:
  std::size_t size() const { return GuiController::messagesShown().size(); }
  bool empty() const { return GuiController::messagesShown().empty(); }
  const Shown& operator[](std::size_t i) const { return GuiController::messagesShown()[i]; }
  const Shown& at(std::size_t i) const { return GuiController::messagesShown().at(i); }
  const Shown& back() const { return GuiController::messagesShown().back(); }
  auto begin() const { return GuiController::messagesShown().begin(); }
  auto end() const { return GuiController::messagesShown().end(); }
  void clear() { GuiController::ForgetMessagesShown(); }
};

// Types into the input fields of the active scene, by object name, and again into every scene the
// fixture loads after (as a user who fills the form of the scene in front of them). A field that the
// scene does not build (the play scene has no login page yet) is made as a bare input field first.
class SceneInputs {
 public:
  explicit SceneInputs(engine::Engine& engine) : engine_(engine) {}
  struct Slot {
    SceneInputs* owner;
    std::string field;
    Slot& operator=(const std::string& text) {
      owner->Type(field, text);
      return *this;
    }
  };
  Slot operator[](const std::string& field) { return Slot{this, field}; }
  SceneInputs& operator=(std::initializer_list<std::pair<std::string, std::string>> fields) {
    for (const auto& [field, text] : fields) Type(field, text);
    return *this;
  }
  void Type(const std::string& field, const std::string& text) {
    typed_[field] = text;
    Write(field, text);
  }
  // Types everything typed so far into the active scene.
  void Apply() {
    for (const auto& [field, text] : typed_) Write(field, text);
  }

 private:
  void Write(const std::string& field, const std::string& text) {
    engine::InputField* input = engine::InputScript::FindInputField(engine_, field);
    if (!input) input = &engine_.activeScene().CreateObject(field).AddComponent<engine::InputField>();
    input->SetText(text);
  }

  engine::Engine& engine_;
  std::map<std::string, std::string> typed_;
};

// The configuration text with the domain of the loopback server and the method codes as JSON
// strings "m1".."m10" (M3 is the code of the score submission, and so on).
inline std::string ConfigText(const std::string& domain) { return testsupport::DevGameServer::ConfigText(domain); }

// A complete successful login reply, every number as text the way the server sends it.
inline engine::Json LoginReply(int code = 0) {
  engine::Json r;
  r.Set("ResponseCode", std::to_string(code));
  r.Set("UserType", "user");
  r.Set("UserName", "player1");
  r.Set("Score", "150000");
  r.Set("LoginID", "987654");
  r.Set("Ratio", "70");
  r.Set("RatioAuto", "71");
  r.Set("RatioDelta", "5");
  r.Set("TimeSubmitSave", "40");
  r.Set("TimeUpdateRatio", "50");
  r.Set("TimeCheckNetwork", "25");
  r.Set("TransferMinScore", "1000");
  r.Set("TransferTotalScoreNeed", "2000");
  r.Set("TransferKeepRemaing", "3000");
  r.Set("MessageToUser", "");
  r.Set("ServerTime", "123456");
  r.Set("ScoreLevel", "700000");
  r.Set("LevelUpBonus", "800");
  r.Set("LevelUpDelta", "90");
  r.Set("FishMax", "11");
  r.Set("FishRatio", "12");
  r.Set("ScoreForce", "13");
  r.Set("IParamEx01", "1");
  r.Set("IParamEx07", "7");
  r.Set("IParamEx08", "8");
  r.Set("IParamEx50", "50");
  r.Set("IParamEx51", "51");
  r.Set("TaskID", "21");
  r.Set("TaskType", "22");
  r.Set("TaskScore", "23");
  r.Set("TaskScoreMain", "24");
  r.Set("TaskTimes", "25");
  r.Set("TaskScoreStart", "26");
  r.Set("RunningTimes", "27");
  r.Set("RunningScore", "28");
  r.Set("TaskRatio", "29");
  r.Set("TransferLevelNeed", "3");
  r.Set("SubmitRuning", "40");
  r.Set("PosBuyID", "41");
  r.Set("PosBuyScore", "42");
  r.Set("ParentName", "parent9");
  r.Set("TypeFishData", "1");
  r.Set("SpinCount", "6");
  r.Set("func", "charge");
  r.Set("version", "2.0");
  r.Set("merchant_id", "merchant-id-77");
  r.Set("merchant_account", "merchant-account-77");
  r.Set("merchant_password", "merchant-password-77");
  std::string easy;
  std::string hard;
  for (int t = 0; t < 22; ++t) {
    easy += std::to_string(t + 1) + "|" + std::to_string(t + 2) + (t < 21 ? "|" : "");
    hard += std::to_string(10 * t + 1) + "|" + std::to_string(10 * t + 2) + (t < 21 ? "|" : "");
  }
  r.Set("FishTypeHP_EasyMode", easy);
  r.Set("FishTypeHP_HardMode", hard);
  return r;
}

// A complete score acknowledgement.
inline engine::Json AckReply(int code = 0) {
  engine::Json r;
  r.Set("ResponseCode", std::to_string(code));
  const char* keys[] = {"Score", "Ratio", "RatioDelta", "FishRatio", "FishMax", "ScoreForce", "ScoreForceReal",
                        "AIControlMode", "ForceDied", "ForceAlive", "ScoreGotFish", "TaskID", "TaskType",
                        "TaskScore", "TaskScoreMain", "TaskTimes", "TaskScoreStart", "RunningTimes",
                        "RunningScore", "TaskRatio", "IParamEx50", "IParamEx51", "ScoreSpent", "ScoreGot",
                        "Bullet"};
  int value = 100;
  for (const char* key : keys) r.Set(key, std::to_string(value++));
  return r;
}

inline testsupport::ScriptedReply Json(const engine::Json& body, std::vector<std::pair<std::string, std::string>> headers = {}) {
  testsupport::ScriptedReply reply;
  reply.body = body.Dump();
  reply.headers = std::move(headers);
  return reply;
}

inline testsupport::ScriptedReply Body(std::string body) {
  testsupport::ScriptedReply reply;
  reply.body = std::move(body);
  return reply;
}

class NetFixture : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<engine::Settings> settings = engine::Settings::Parse(
        R"({"cipherPassphrase":"TestPassphrase16","cipherSalt":"TestSalt","cipherIV":"TestInitVector16",)"
        R"("hotLine":"0909123456","guestPassword":"246810","probeURL":"unused","trivexURL":"http://127.0.0.1:9/c?",)"
        R"("trivexKey":"k"})",
        &error);
    ASSERT_TRUE(settings) << error;
    ASSERT_TRUE(Util::LoadCipherSettings(*settings));
    Constant::Init(960, 560, *settings);
    Constant::isDebugMode = false;
    Constant::isEnableLog = false;
    GuiController::LoadSettings(*settings);
    GuiController::probeURL = server.url() + "/probe";
    Util::SetStringToStorage(DeviceIdentity::kStorageKey, kDeviceID);
    ServerConfig::SetOverride(ConfigText(server.url()));
    content::RegisterContent(engine);

    Script("104", Body("ok"));
  }

  // From now on every request of that id gets this reply (until the next Script of the id).
  void Script(const std::string& id, testsupport::ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(*replies_mutex);
    const bool first = replies.find(id) == replies.end();
    replies[id] = std::move(reply);
    if (first) {
      server.Handle(id, [mutex = replies_mutex, table = &replies, id](const testsupport::ReceivedRequest&) {
        std::lock_guard<std::mutex> lock(*mutex);
        return table->at(id);
      });
    }
  }

  // Steps frames until the condition holds or `seconds` of real time have passed.
  bool StepUntil(const std::function<bool()>& condition, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      engine.Step();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  // Steps frames until nothing is in flight any more (every reply has been dispatched one frame
  // later).
  bool Settle(double seconds = 5.0) {
    const bool done = StepUntil([this] { return engine.http().inFlight() == 0; }, seconds);
    engine.Step();
    engine.Step();
    return done;
  }
  // Waits, stepping frames, for the server to have received `count` requests in all.
  bool ReceivedAtLeast(std::size_t count, double seconds = 5.0) {
    return StepUntil([&] { return server.received().size() >= count; }, seconds);
  }

  void LoadMenu() {
    ASSERT_TRUE(engine.LoadScene("MainMenu"));
    engine.Step();
    inputs.Apply();
  }
  void LoadGame() {
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();
    inputs.Apply();
  }
  MainMenuController& Menu() { return *MainMenuController::getScript(engine); }
  GuiController& Gui() { return *GuiController::me; }

  // The decoded envelope of a request, parsed.
  static engine::Json Envelope(const testsupport::ReceivedRequest& request) {
    auto it = request.form.find("jsonString");
    if (it == request.form.end()) return engine::Json::Null();
    return engine::Json::Parse(it->second).value_or(engine::Json::Null());
  }
  static engine::Json Data(const testsupport::ReceivedRequest& request) { return Envelope(request).Get("data"); }

  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown) texts.push_back(s.text);
    return texts;
  }

  std::shared_ptr<std::mutex> replies_mutex = std::make_shared<std::mutex>();
  std::map<std::string, testsupport::ScriptedReply> replies;
  testsupport::LoopbackServer server;
  SceneInputs inputs{engine};
  ShownMessages shown;
  // Whether the main menu's loading panel is showing.
  bool MenuLoadingShown() {
    MainMenuController* menu = MainMenuController::getScript(engine);
    return menu && menu->PanelLoading && menu->PanelLoading->activeInHierarchy();
  }
};

}  // namespace nettest
