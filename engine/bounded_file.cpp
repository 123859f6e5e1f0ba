/*
 * Reads a regular file into memory under a byte limit, and words sizes for messages. Read opens
 * the file, checks its kind and size through the open descriptor, then fills a buffer that may
 * grow to one byte past the limit. Each refusal leaves through Refused with a status and a phrase,
 * and the descriptor closes itself on return.
 */
#include "engine/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

BoundedFile::Result Refused(BoundedFile::Status status, std::string problem) {
  BoundedFile::Result result;
  result.status = status;
  result.problem = std::move(problem);
  return result;
}

BoundedFile::Result TooLarge(std::uintmax_t maxBytes, std::string size) {
  return Refused(BoundedFile::Status::TooLarge, "is larger than " + BoundedFile::SizeText(maxBytes) + " (" + size + ")");
}

std::string Reason() { return std::strerror(errno); }

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, perhaps after it had been given to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

BoundedFile::Result BoundedFile::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer; the descriptor is checked before
  // anything is read from it.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    // ENOTDIR means that a part of the path used as a folder is not one, so the file cannot exist
    // either.
    if (errno == ENOENT || errno == ENOTDIR) return Refused(Status::Missing, "does not exist");
    return Refused(Status::Unreadable, "cannot be read (" + Reason() + ")");
  }
  struct stat info {};
  // Asking the descriptor and not the path keeps the answer about the very file that is read
  // below.
  if (::fstat(fd.get(), &info) != 0) return Refused(Status::Unreadable, "cannot be read (" + Reason() + ")");
  if (!S_ISREG(info.st_mode)) return Refused(Status::NotRegular, "is not a regular file");
  const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
  if (size > maxBytes) return TooLarge(maxBytes, SizeText(size));

  Result result;
  // One byte more than the bound tells a file that grew past it while it was read.
  std::string& text = result.text;
  text.resize(static_cast<std::size_t>(std::min(size, maxBytes)) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      if (text.size() > maxBytes) return TooLarge(maxBytes, "it grew while it was read");
      // With a limit of 100 and a file first seen as 10 bytes, the buffer goes 11, 22, 44, 88,
      // 101; filling the 101st byte proves the file too large.
      text.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes + 1, text.size() * 2)));
    }
    // There is room for at least one byte here, so a result of 0 means the end of the file and not
    // a full buffer.
    const ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused(Status::Unreadable, "cannot be read (" + Reason() + ")");
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > maxBytes) return TooLarge(maxBytes, "it grew while it was read");
  text.resize(done);
  result.status = Status::Read;
  return result;
}

std::string BoundedFile::SizeText(std::uintmax_t bytes) {
  const auto scaled = [bytes](double unit, const char* name) {
    const double value = static_cast<double>(bytes) / unit;
    char text[48];
    // A whole number drops the decimals: 2048 bytes give "2 KiB" and 1536 give "1.5 KiB", while
    // 1025 give "1.0 KiB", being not whole before rounding.
    if (value == static_cast<double>(static_cast<std::uintmax_t>(value))) {
      std::snprintf(text, sizeof text, "%ju %s", static_cast<std::uintmax_t>(value), name);
    } else {
      std::snprintf(text, sizeof text, "%.1f %s", value, name);
    }
    return std::string(text);
  };
  constexpr double kKiB = 1024.0;
  constexpr double kMiB = 1024.0 * 1024.0;
  constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
  if (bytes >= static_cast<std::uintmax_t>(kGiB)) return scaled(kGiB, "GiB");
  if (bytes >= static_cast<std::uintmax_t>(kMiB)) return scaled(kMiB, "MiB");
  if (bytes >= static_cast<std::uintmax_t>(kKiB)) return scaled(kKiB, "KiB");
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace engine
