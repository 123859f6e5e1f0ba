// The game's start (GameBoot): the one start of the program and of the window benchmark.

#include "app/game_boot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/http.h"
#include "screens/chat_new_gui.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;

// The boot makes the process-wide records itself, as the program does: the fixture only puts them
// back before and after, with the test world's own reset.
class Boot : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetProcessState(); }
  void TearDown() override { testsupport::ResetProcessState(); }

  // The shipped settings with `changes` over them, written to the test's folder.
  fs::path Settings(const nlohmann::json& changes) {
    std::ifstream shipped(fs::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json", std::ios::binary);
    nlohmann::json settings = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(shipped), {}));
    settings.update(changes);
    const fs::path file = dir / "settings.json";
    std::ofstream(file) << settings.dump();
    return file;
  }

  testsupport::TempDir dir{"boot"};
};

TEST_F(Boot, ADebugStartPlaysWithEverySettingTheLayersRead) {
  GameBoot::Options options;
  options.seed = 5;
  options.debug = true;
  options.settingsFile = Settings({{"requestConnectTimeoutSeconds", 3},
                                   {"requestTimeoutSeconds", 7},
                                   {"chatAppId", "boot-test"},
                                   {"chatChannels", "alpha,beta"}});
  options.dataDir = dir / "data";
  std::string error;
  int status = -1;
  std::unique_ptr<GameBoot> boot = GameBoot::Start(options, &error, &status);
  ASSERT_NE(boot, nullptr) << error;
  EXPECT_EQ(boot->window(), nullptr) << "no window was asked for";
  engine::Engine& engine = boot->engine();
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(engine.camera().ScreenWidth(), GameBoot::kScreenWidth);
  EXPECT_EQ(engine.camera().ScreenHeight(), GameBoot::kScreenHeight);
  EXPECT_TRUE(Constant::isDebugMode);
  // The request limits and the chat's settings: what the benchmark's own start once left out.
  EXPECT_EQ(engine.http().limits().connectTimeoutSeconds, 3);
  EXPECT_EQ(engine.http().limits().totalTimeoutSeconds, 7);
  EXPECT_EQ(ChatNewGui::config.appId, "boot-test");
  EXPECT_EQ(ChatNewGui::config.channels, (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_TRUE(StorageLocal::bound());
  engine.StepFrames(30);
  EXPECT_TRUE(fs::exists(dir / "data" / "preferences.json"));

  // A second game on the same data folder is refused, as the program refuses it.
  std::unique_ptr<GameBoot> second = GameBoot::Start(options, &error, &status);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_NE(error.find("another game is running on the data folder"), std::string::npos) << error;
}

TEST_F(Boot, WithoutADataFolderThePreferencesStayInMemoryAndNoFileIsWritten) {
  GameBoot::Options options;
  options.debug = true;
  std::string error;
  int status = -1;
  std::unique_ptr<GameBoot> boot = GameBoot::Start(options, &error, &status);
  ASSERT_NE(boot, nullptr) << error;
  boot->engine().StepFrames(30);
  EXPECT_TRUE(StorageLocal::bound());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(Boot, SettingsOrAConfigurationThatCannotBeUsedStopTheStartWithStatusTwo) {
  struct Case {
    const char* what;
    nlohmann::json settings;
    std::string config;
    const char* message;
  };
  const Case cases[] = {
      {"no cipher values", {{"cipherPassphrase", "short"}}, "", "hold no usable cipher values"},
      {"a configuration that is no object", nlohmann::json::object(), "[1]", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBoot::Options options;
    options.debug = true;
    options.settingsFile = Settings(c.settings);
    if (!c.config.empty()) {
      options.configFile = dir / "config.json";
      std::ofstream(options.configFile) << c.config;
    }
    std::string error;
    int status = -1;
    EXPECT_EQ(GameBoot::Start(options, &error, &status), nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
