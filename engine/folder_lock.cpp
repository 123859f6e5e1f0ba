/*
 * Makes the folder if needed, opens the lock file in it and tries for an exclusive flock without
 * waiting; the descriptor then belongs to the FolderLock handed back, whose destructor closes it
 * and so frees the lock.
 */
#include "engine/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::unique_ptr<FolderLock>* lock,
                                       std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    // create_directories leaves the mode to the umask, so the new folder itself is narrowed to its
    // owner here; a folder that already existed keeps its mode.
    if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) {
      if (error) *error = "cannot create the folder: " + ec.message();
      return Result::kFailed;
    }
  }
  const std::string path = (folder / kFileName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (error) *error = std::string("cannot open its lock file: ") + std::strerror(errno);
    return Result::kFailed;
  }
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // close may overwrite errno, so the reason is kept first.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Result::kBusy;
    if (error) *error = std::string("cannot lock it: ") + std::strerror(why);
    return Result::kFailed;
  }
  lock->reset(new FolderLock(fd));
  return Result::kLocked;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
