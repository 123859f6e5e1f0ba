/*
 * Keeps typed settings in memory and mirrors them to one JSON file, rewriting the whole file after
 * a key is stored or deleted. Construction with a path loads the file once, and the getters then
 * read memory alone. The setters go through Put, which, like Save, ends in Write; there the text
 * goes to a temporary file that is renamed over the old one. A file that cannot be loaded is moved
 * aside, and if that fails too, save_blocked_ stops Write from replacing it.
 */
#include "engine/preferences.h"

#include "engine/bounded_file.h"
#include "engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string ErrnoText() { return std::strerror(errno); }

// The file is JSON, so anything the JSON writer would reject must be refused before it is stored.
bool IsValidUtf8(std::string_view text) {
  // With its default settings dump throws on invalid UTF-8, so a trial dump applies the same test
  // that Write will meet later.
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// mkdir of each missing folder in turn, so that each one gets mode 0700 rather than the umask's.
bool CreateFolders(const fs::path& folder, std::string* why) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  std::vector<fs::path> missing;
  // Climbs until something exists. For "a/b/c" with only "a" present it collects "a/b/c" and
  // "a/b", which the next loop creates in reverse, parent first. A relative path ends the climb by
  // becoming empty; the root ends it by being its own parent.
  for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
    if (fs::exists(at, ec)) break;
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      *why = "cannot create folder " + Quoted(*it) + ": " + ErrnoText();
      return false;
    }
  }
  // Catches a path that exists but is a plain file, whether it was there from the start or showed
  // up as EEXIST.
  if (!fs::is_directory(folder, ec)) {
    *why = Quoted(folder) + " is not a folder";
    return false;
  }
  return true;
}

// Loops because write may take only part of the data, and tries again when a signal interrupts it.
// On false, errno still describes the failed write, which the caller puts in its message.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int Preferences::GetInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The stored type must match exactly: a key that holds a float or a string gives the fallback
  // here, with no conversion. The other getters work the same way.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

std::vector<std::string> Preferences::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Preferences: refused to store a float that is not finite (JSON cannot hold it)");
    return;
  }
  Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(value)) {
    Log::Warning("Preferences: refused to store a text that is not valid UTF-8");
    return;
  }
  Put(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Writes the file even when the key was not there.
  Save();
}

void Preferences::DeleteAll() {
  values_.clear();
  Save();
}

// Stores in memory first and then writes, undoing the change only when the file would be too
// large. After any other failed write the new value stays in memory, so getters return it and a
// later successful save includes it.
bool Preferences::Put(std::string_view key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Warning("Preferences: refused to store under a key that is not valid UTF-8");
    return false;
  }
  std::optional<Value> previous;
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Keeps the old value, so that a refused write can put it back; for a new key `previous` stays
    // empty and the entry is erased instead.
    previous = std::exchange(it->second, std::move(value));
  } else {
    it = values_.emplace(std::string(key), std::move(value)).first;
  }
  const Saved saved = Write();
  if (saved != Saved::TooLarge) return saved == Saved::Yes;
  // The next start would set an outsized file aside whole: the write is refused instead.
  if (previous) {
    it->second = std::move(*previous);
  } else {
    values_.erase(it);
  }
  Log::Warning("Preferences: refused to store under \"" + Log::Excerpt(key) + "\": " + Quoted(file_) +
               " would be larger than " + BoundedFile::SizeText(kMaxFileBytes));
  return false;
}

void Preferences::RemoveStaleTemporaries() {
  // A save interrupted between creating its temporary file and renaming it (kill -9, a power cut)
  // leaves "<file>.tmp-XXXXXX" behind; nothing else would ever remove it.
  std::error_code ec;
  // A bare file name has an empty parent path, which the iterator could not open.
  const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  const std::string prefix = file_.filename().string() + ".tmp-";
  std::size_t removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The six extra characters are those mkstemp fills in. For "prefs.json" the prefix
    // "prefs.json.tmp-" has 15 characters, so just names of 21 that start with it are considered.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code kind_ec;
    // is_regular_file follows links, so links need their own test to be left alone.
    if (!it->is_regular_file(kind_ec) || it->is_symlink(kind_ec)) continue;
    std::error_code remove_ec;
    if (fs::remove(it->path(), remove_ec)) ++removed;
  }
  if (removed > 0) {
    Log::Info("Preferences: removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
              " left by an interrupted save of " + Quoted(file_));
  }
}

void Preferences::Load() {
  // Runs before the return for a missing file, so that what an interrupted first save left behind
  // is removed as well.
  RemoveStaleTemporaries();
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file_, ec);
  // Tested before ec, because a missing file may set ec too and is a normal first start, not
  // damage. As symlink_status does not follow links, a link to nowhere does not count as missing.
  if (status.type() == fs::file_type::not_found) return;

  std::string problem;
  // Filled apart from values_, so that a file rejected halfway through contributes none of its
  // entries.
  std::map<std::string, Value, std::less<>> loaded;
  if (ec) {
    problem = "it cannot be examined: " + ec.message();
  } else if (const BoundedFile::Result read = BoundedFile::Read(file_, kMaxFileBytes); !read) {
    problem = "it " + read.problem;
  } else {
    // With exceptions off, a syntax error gives a discarded value, which the next test turns into
    // a problem text.
    const Json json = Json::parse(read.text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
      problem = "it is not valid JSON";
    } else if (!json.is_object()) {
      problem = "it is not a JSON object";
    } else {
      for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
          // The JSON type decides the stored type, so 1 loads as an int but 1.0 as a float.
          loaded.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && !value.is_number_unsigned()) {
          // The parser marks integers without a minus sign as unsigned, so -5 comes here and 5
          // goes to the next branch. Both are read at 64 bits and checked before they are narrowed
          // to int.
          const auto n = value.get<std::int64_t>();
          if (n < INT_MIN || n > INT_MAX) {
            problem = "an integer is out of range";
            break;
          }
          loaded.emplace(key, static_cast<int>(n));
        } else if (value.is_number_unsigned()) {
          const auto n = value.get<std::uint64_t>();
          if (n > static_cast<std::uint64_t>(INT_MAX)) {
            problem = "an integer is out of range";
            break;
          }
          loaded.emplace(key, static_cast<int>(n));
        } else if (value.is_number_float()) {
          const double d = value.get<double>();
          // Converting a double beyond float's range to float is undefined behaviour.
          if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
            problem = "a float is out of range";
            break;
          }
          loaded.emplace(key, static_cast<float>(d));
        } else {
          problem = "a value is not an int, a float or a string";
          break;
        }
      }
    }
  }
  if (problem.empty()) {
    values_ = std::move(loaded);
    return;
  }

  // Keep the damaged bytes under a free name; never overwrite an earlier damaged copy.
  fs::path aside;
  // Tries ".damaged", then ".damaged-1" up to ".damaged-1000". If all are taken, `aside` stays
  // empty and the file is left where it is.
  for (int n = 0; n <= 1000; ++n) {
    fs::path candidate = file_;
    candidate += n == 0 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    std::error_code exists_ec;
    if (fs::symlink_status(candidate, exists_ec).type() == fs::file_type::not_found) {
      aside = std::move(candidate);
      break;
    }
  }
  std::error_code rename_ec;
  if (!aside.empty()) fs::rename(file_, aside, rename_ec);
  if (aside.empty() || rename_ec) {
    // From here on Write refuses to save, since its final rename would destroy the damaged data.
    // Changes then live in memory only.
    save_blocked_ = true;
    Log::Warning("Preferences: " + Quoted(file_) + " is damaged (" + problem + ") and could not be moved aside (" +
                 (aside.empty() ? std::string("no free name") : rename_ec.message()) +
                 "); starting empty and leaving the file untouched");
    return;
  }
  Log::Warning("Preferences: " + Quoted(file_) + " is damaged (" + problem + "); moved it aside to " + Quoted(aside) +
               " and started empty");
}

bool Preferences::Save() {
  const Saved saved = Write();
  if (saved == Saved::TooLarge) {
    Log::Warning("Preferences: cannot save " + Quoted(file_) + ": it would be larger than " +
                 BoundedFile::SizeText(kMaxFileBytes));
  }
  return saved == Saved::Yes;
}

// Writes all values to disk and reports TooLarge without logging, because Put and Save word that
// warning differently. Other failures are logged here. An object without a file counts as saved.
Preferences::Saved Preferences::Write() {
  if (file_.empty()) return Saved::Yes;
  if (save_blocked_) {
    Log::Warning("Preferences: not saving " + Quoted(file_) + ", it holds damaged data that could not be moved aside");
    return Saved::No;
  }

  std::string text;
  try {
    Json json = Json::object();
    for (const auto& [key, value] : values_) {
      if (const int* i = std::get_if<int>(&value)) {
        json[key] = *i;
      } else if (const float* f = std::get_if<float>(&value)) {
        // Written as a double with a fraction part or exponent, so it reads back as a float.
        json[key] = static_cast<double>(*f);
      } else {
        json[key] = std::get<std::string>(value);
      }
    }
    text = json.dump(2);
    text.push_back('\n');
    // Checked before the disk is touched, so a refused write leaves the old file as it was. The
    // final newline counts, and a text of exactly kMaxFileBytes passes.
    if (text.size() > kMaxFileBytes) return Saved::TooLarge;
  } catch (const Json::exception& e) {
    Log::Warning("Preferences: cannot write " + Quoted(file_) + ": " + e.what());
    return Saved::No;
  }

  const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  std::string why;
  if (!CreateFolders(folder, &why)) {
    Log::Warning("Preferences: cannot save " + Quoted(file_) + ": " + why);
    return Saved::No;
  }

  // Placed in the target's own folder so that the rename stays within one file system and replaces
  // the old file in one step. RemoveStaleTemporaries relies on this name pattern, so change both
  // together.
  std::string temp = (folder / (file_.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Warning("Preferences: cannot save " + Quoted(file_) + ": cannot create a temporary file: " + ErrnoText());
    return Saved::No;
  }
  const auto fail = [&](const std::string& step) {
    // Taken before unlink, which may overwrite errno.
    const std::string reason = ErrnoText();
    ::unlink(temp.c_str());
    Log::Warning("Preferences: cannot save " + Quoted(file_) + ": " + step + ": " + reason);
    return Saved::No;
  };
  // The data is synced before the rename, so that a power cut cannot leave the real name pointing
  // at contents that never reached the disk.
  if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) {
    // close may change errno, and `fail` reads it for the message.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("cannot write the temporary file");
  }
  if (::close(fd) != 0) return fail("cannot close the temporary file");
  if (::rename(temp.c_str(), file_.c_str()) != 0) return fail("cannot rename the temporary file over it");

  // The rename itself is durable only once the folder is synced.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a folder that cannot be opened does not turn the result
  // into a failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Saved::Yes;
}

}  // namespace engine
