/*
 * Checks that a folder lock admits one holder at a time, makes missing folders private to the
 * user, and tells a busy lock apart from a failure.
 */
#include "engine/folder_lock.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using engine::FolderLock;

TEST(FolderLock, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
  const testsupport::TempDir dir("lock");
  // Two levels that do not exist yet, so Acquire has to make both.
  const std::filesystem::path folder = dir / "data" / "deeper";
  std::unique_ptr<FolderLock> first;
  std::string error;
  ASSERT_EQ(FolderLock::Acquire(folder, &first, &error), FolderLock::Result::kLocked) << error;
  ASSERT_NE(first, nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a folder it makes is the user's alone";

  // A second holder (another open file, as another process has) is refused at once.
  std::unique_ptr<FolderLock> second;
  EXPECT_EQ(FolderLock::Acquire(folder, &second, &error), FolderLock::Result::kBusy);
  EXPECT_EQ(second, nullptr);

  // Destroying the holder is what releases the lock; there is no separate unlock call here.
  first.reset();
  EXPECT_EQ(FolderLock::Acquire(folder, &second, &error), FolderLock::Result::kLocked) << error;
  EXPECT_TRUE(std::filesystem::exists(folder / FolderLock::kFileName));
}

TEST(FolderLock, AFolderThatCannotBeMadeIsAFailureWithItsReason) {
  const testsupport::TempDir dir("lock-file");
  // An ordinary file cannot have a folder beneath it, so creation fails whatever rights the user
  // running the test has.
  std::ofstream(dir / "plain") << "x";
  std::unique_ptr<FolderLock> lock;
  std::string error;
  EXPECT_EQ(FolderLock::Acquire(dir / "plain" / "data", &lock, &error), FolderLock::Result::kFailed);
  EXPECT_EQ(lock, nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
