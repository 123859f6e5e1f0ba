#include "state/storage_local.h"

#include "engine/preferences.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(StorageLocalKeys, SwitchKeysAreTheGamesOwn) {
  EXPECT_STREQ(StorageLocal::sound, "sound");
  EXPECT_STREQ(StorageLocal::music, "music");
}

// The process-wide state reset around the test, and nothing bound.
class StorageLocalUnbound : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetProcessState(); }
  void TearDown() override { testsupport::ResetProcessState(); }
};

TEST_F(StorageLocalUnbound, UsesAMemoryStoreAndNeverCrashes) {
  EXPECT_FALSE(StorageLocal::bound());
  const std::string key = "storage-local-unbound";
  EXPECT_FALSE(StorageLocal::exist(key));
  EXPECT_EQ(StorageLocal::getString(key), "");
  EXPECT_EQ(StorageLocal::getInt(key), 0);
  StorageLocal::setInt(key, 4);
  EXPECT_TRUE(StorageLocal::exist(key));
  EXPECT_EQ(StorageLocal::getInt(key), 4);
  // The reset of a new test world empties the memory store.
  testsupport::ResetProcessState();
  EXPECT_FALSE(StorageLocal::exist(key));
}

// A binding ends before its store does, so a store that is gone is never reached: when a
// binding ends, calls go to the latest binding still living, whatever order the bindings end in.
TEST_F(StorageLocalUnbound, ABindingEndsBeforeItsStoreAndTheLatestLivingBindingIsBound) {
  auto outer_store = std::make_unique<engine::Preferences>();
  auto outer = std::make_unique<StorageLocal::Binding>(*outer_store);
  StorageLocal::setInt("k", 1);
  {
    engine::Preferences inner_store;
    const StorageLocal::Binding inner(inner_store);
    StorageLocal::setInt("k", 2);
    EXPECT_EQ(inner_store.GetInt("k"), 2);
    EXPECT_EQ(outer_store->GetInt("k"), 1);
  }
  EXPECT_EQ(StorageLocal::getInt("k"), 1);

  // Out of order: the outer binding and its store end while a later binding lives.
  engine::Preferences later_store;
  auto later = std::make_unique<StorageLocal::Binding>(later_store);
  outer.reset();
  outer_store.reset();
  StorageLocal::setInt("k", 3);
  EXPECT_EQ(later_store.GetInt("k"), 3);
  later.reset();
  EXPECT_FALSE(StorageLocal::bound());
  EXPECT_FALSE(StorageLocal::exist("k"));  // the memory store, not a store that is gone
}

class StorageLocalBound : public ::testing::Test {
 protected:
  testsupport::TestWorld world;  // binds a store of its own, which the file store's binding covers
  testsupport::TempDir dir_{"storage"};
  std::unique_ptr<engine::Preferences> store_ = std::make_unique<engine::Preferences>(dir_ / "prefs.json");
  std::optional<StorageLocal::Binding> binding_{std::in_place, *store_};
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

TEST_F(StorageLocalBound, EndingTheBindingLeavesTheBoundStoreAlone) {
  StorageLocal::setInt("only-in-file", 9);
  binding_.reset();
  EXPECT_FALSE(StorageLocal::exist("only-in-file"));
  StorageLocal::setInt("only-in-world", 1);
  EXPECT_FALSE(store_->HasKey("only-in-world"));
  EXPECT_EQ(world.prefs.GetInt("only-in-world"), 1);
  binding_.emplace(*store_);
  EXPECT_EQ(StorageLocal::getInt("only-in-file"), 9);
}

}  // namespace
