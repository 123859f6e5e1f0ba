#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An exclusive lock on a folder, held by one process at a time through flock(2) on a lock file
// in it ("fishtable.lock"). The lock ends with the object or with the process, however it ends
// (kill -9 included), so a stale lock never blocks the next start. The lock file stays.
class FolderLock {
 public:
  enum class Result { kLocked, kBusy, kFailed };

  // Creates the folder when missing (mode 0700) and takes the lock without waiting. kBusy when
  // another process holds it; kFailed (with the reason in *error) when the folder or the lock
  // file cannot be made or locked.
  static Result Acquire(const std::filesystem::path& folder, std::unique_ptr<FolderLock>* lock, std::string* error);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  static constexpr const char* kFileName = "fishtable.lock";

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
