#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

// The game's thin access to the device's preference store. Every write saves the store at once.
// Main thread only.
class StorageLocal {
 public:
  // Keys of the user's two switches (1 = off, 2 = on, missing = on).
  static constexpr const char* sound = "sound";
  static constexpr const char* music = "music";

  // Makes `store` the one every call reaches; the caller keeps it alive while it is bound. The
  // app binds the file store at start, tests bind their own. nullptr, like never binding, means
  // an internal memory-only store.
  static void Bind(engine::Preferences* store);

  static void setString(std::string_view key, std::string_view value);
  static void setInt(std::string_view key, std::int32_t value);
  static void setFloat(std::string_view key, float value);
  // The stored text; "" when the key is missing or holds another kind.
  static std::string getString(std::string_view key);
  // The stored integer; 0 when the key is missing or holds another kind.
  static std::int32_t getInt(std::string_view key);
  // The stored float; 0 when the key is missing or holds another kind.
  static float getFloat(std::string_view key);
  // The key is stored, of any kind.
  static bool exist(std::string_view key);
};
