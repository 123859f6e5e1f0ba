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

  // Makes a store the one every call reaches for as long as the binding lives: the binding ends
  // before its store does, so no call ever reaches a store that is gone. The app binds the file
  // store at start, a test world its own. While no binding lives, calls reach an internal
  // memory-only store. Bindings may nest; the latest living one is bound, whatever order they
  // end in.
  class Binding {
   public:
    explicit Binding(engine::Preferences& store);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    engine::Preferences* store_;
  };
  // A binding lives.
  static bool bound();
  // Empties the memory-only store (the test world's reset).
  static void ResetForTests();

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
