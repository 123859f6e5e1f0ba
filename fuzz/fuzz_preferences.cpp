// The preference loader, over any bytes found in the preference file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/preferences.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fishtable-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initialiser runs once, so the empty log sink is set on the first input and stays for
  // the rest.
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::filesystem::path folder = Folder();
  std::error_code ec;
  // What the previous input left is removed first, so the result depends on the current bytes
  // alone.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
  const std::filesystem::path file = folder / "preferences.json";
  {
    // The inner block closes the stream, which flushes the bytes to disk before Preferences opens
    // the file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Preferences prefs(file);
  for (const std::string& key : prefs.Keys()) {
    (void)prefs.GetInt(key);
    (void)prefs.GetFloat(key);
    (void)prefs.GetString(key);
  }
  prefs.SetString("fuzz", "value");
  // prefs is still alive here, so SetString itself must have written the file; a save put off to
  // the destructor would spring the trap.
  engine::Preferences reloaded(file);
  if (reloaded.GetString("fuzz") != "value") __builtin_trap();  // a saved store always reads back
  return 0;
}
