#include "state/storage_local.h"

#include "engine/preferences.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(StorageLocalKeys, SwitchKeysAreTheGamesOwn) {
  EXPECT_STREQ(StorageLocal::sound, "sound");
  EXPECT_STREQ(StorageLocal::music, "music");
}

TEST(StorageLocalUnbound, UsesAMemoryStoreAndNeverCrashes) {
  StorageLocal::Bind(nullptr);
  // The memory store lives for the process, so a repeated run takes a key of its own.
  static int run = 0;
  const std::string key = "storage-local-unbound-" + std::to_string(run++);
  EXPECT_FALSE(StorageLocal::exist(key));
  EXPECT_EQ(StorageLocal::getString(key), "");
  EXPECT_EQ(StorageLocal::getInt(key), 0);
  StorageLocal::setInt(key, 4);
  EXPECT_TRUE(StorageLocal::exist(key));
  EXPECT_EQ(StorageLocal::getInt(key), 4);
}

class StorageLocalBound : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<engine::Preferences>(dir_ / "prefs.json");
    StorageLocal::Bind(store_.get());
  }
  void TearDown() override {
    StorageLocal::Bind(nullptr);
  }
  testsupport::TempDir dir_{"storage"};
  std::unique_ptr<engine::Preferences> store_;
};

TEST_F(StorageLocalBound, MissingKeysReadAsEmptyAndZero) {
  EXPECT_FALSE(StorageLocal::exist(StorageLocal::sound));
  EXPECT_EQ(StorageLocal::getInt(StorageLocal::sound), 0);
  EXPECT_EQ(StorageLocal::getString("Cookie"), "");
  EXPECT_EQ(StorageLocal::getFloat("volume"), 0.0f);
}

TEST_F(StorageLocalBound, EachWriteReachesTheFileAtOnce) {
  StorageLocal::setInt(StorageLocal::music, 1);
  StorageLocal::setString("Cookie", "ASP.NET_SessionId=abc");
  StorageLocal::setFloat("volume", 0.75f);
  StorageLocal::setInt("SessionIDTiến", -123456);

  const engine::Preferences on_disk(dir_ / "prefs.json");
  EXPECT_EQ(on_disk.GetInt("music"), 1);
  EXPECT_EQ(on_disk.GetString("Cookie"), "ASP.NET_SessionId=abc");
  EXPECT_EQ(on_disk.GetFloat("volume"), 0.75f);
  EXPECT_EQ(on_disk.GetInt("SessionIDTiến"), -123456);

  EXPECT_TRUE(StorageLocal::exist("Cookie"));
  EXPECT_EQ(StorageLocal::getString("Cookie"), "ASP.NET_SessionId=abc");
  EXPECT_EQ(StorageLocal::getInt(StorageLocal::music), 1);
  EXPECT_EQ(StorageLocal::getFloat("volume"), 0.75f);
}

TEST_F(StorageLocalBound, AKeyOfAnotherKindReadsAsMissingValue) {
  StorageLocal::setString("k", "text");
  EXPECT_TRUE(StorageLocal::exist("k"));
  EXPECT_EQ(StorageLocal::getInt("k"), 0);
  StorageLocal::setInt("k", 3);
  EXPECT_EQ(StorageLocal::getString("k"), "");
  EXPECT_EQ(StorageLocal::getInt("k"), 3);
}

TEST_F(StorageLocalBound, UnbindingLeavesTheBoundStoreAlone) {
  StorageLocal::setInt("only-in-file", 9);
  StorageLocal::Bind(nullptr);
  EXPECT_FALSE(StorageLocal::exist("only-in-file"));
  StorageLocal::setInt("only-in-memory", 1);
  EXPECT_FALSE(store_->HasKey("only-in-memory"));
  StorageLocal::Bind(store_.get());
  EXPECT_EQ(StorageLocal::getInt("only-in-file"), 9);
}

}  // namespace
