#pragma once

#include <string>
#include <string_view>

#include <cstdint>
#include <span>

#include "engine/vector.h"

namespace engine {
class Camera;
class Settings;
}

// The game's static helpers. Main thread only.
class Util {
 public:
  // The helpers' process-wide values, with their start values as member initialisers: a fresh
  // Statics is a process that has just started, and the test world's reset assigns one. Each is
  // reached by its own name below (Util::WorldSize).
  struct Statics {
    std::string PasswordHash;
    std::string SaltKey;
    std::string VIKey;
    engine::Vector2 WorldSize;
    float ScreenCrossLength = 0.0f;
    float SinAlpha = 0.0f;
    float CosAlpha = 0.0f;
    float Alpha = 0.0f;
  };

 private:
  static Statics statics_;

 public:
  // ---- String cipher and enciphered preference store ----

  // The cipher's settings: passphrase (16 printable ASCII characters), salt (8) and
  // initialisation vector (16). Every reader of what another component stored, and the game
  // server where it sends enciphered values, must use the same three. Empty until
  // LoadCipherSettings succeeds; while any of them breaks its rule the cipher is off.
  static inline std::string& PasswordHash = statics_.PasswordHash;
  static inline std::string& SaltKey = statics_.SaltKey;
  static inline std::string& VIKey = statics_.VIKey;

  // Takes "cipherPassphrase", "cipherSalt" and "cipherIV" from the settings. If any is missing,
  // of the wrong length or not printable ASCII, warns naming each such key (never its value),
  // keeps all three previous values and returns false.
  static bool LoadCipherSettings(const engine::Settings& settings);

  // The string cipher: the UTF-8 bytes zero-padded to a multiple of 16 (nothing added when
  // already one, so "" gives ""), AES-256-CBC under PBKDF2-HMAC-SHA1(PasswordHash, SaltKey,
  // 1000 iterations, 32 bytes) with VIKey as the fixed IV, as standard Base64. The same text
  // always gives the same result. Gives "" after a warning while the cipher is off.
  static std::string EncryptText(std::string_view plain);
  // The inverse of EncryptText, less every trailing zero byte. Text that is not strict Base64
  // of whole 16-byte blocks (or any text while the cipher is off) reads as "".
  static std::string DecryptString(std::string_view text);

  // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string EncrypteMD5(std::string_view text);
  // The same digest as EncrypteMD5.
  static std::string GetMd5Hash(std::string_view text);

  // Stores EncryptText(value) under the key EncryptText(key) through StorageLocal, which saves.
  // Stores nothing while the cipher is off.
  static void SetStringToStorage(std::string_view key, std::string_view value);
  // DecryptString(StorageLocal::getString(EncryptText(key))); "" for a key never stored.
  static std::string GetStringFromStorage(std::string_view key);

  // ---- Screen and world ----
  static constexpr float PI = 3.1415927f;
  // The depth in front of the camera at which screen points are converted.
  static constexpr float k_z = 1.0f;
  // The world point of the screen's top-right corner: the half-extents of the visible sea when
  // the camera is centred.
  static inline engine::Vector2& WorldSize = statics_.WorldSize;
  // Length of WorldSize (half the screen diagonal in world units) and the diagonal's angle.
  static inline float& ScreenCrossLength = statics_.ScreenCrossLength;
  static inline float& SinAlpha = statics_.SinAlpha;
  static inline float& CosAlpha = statics_.CosAlpha;
  static inline float& Alpha = statics_.Alpha;

  // Makes a camera the main camera that the conversions use for as long as the binding lives
  // (and recomputes the values above from it); the binding ends before its camera does. The app
  // binds the engine's camera at start, a test world its own. While no binding lives the
  // conversions give the point unchanged. Bindings may nest; the latest living one is used.
  class MainCameraBinding {
   public:
    explicit MainCameraBinding(const engine::Camera& camera);
    ~MainCameraBinding();
    MainCameraBinding(const MainCameraBinding&) = delete;
    MainCameraBinding& operator=(const MainCameraBinding&) = delete;

   private:
    const engine::Camera* camera_;
  };
  // Puts the screen values, the cipher settings and the cipher's key cache back to their start,
  // empty (the test world's reset).
  static void ResetForTests();
  static engine::Vector3 ScreenToWorldPoint(float x, float y);
  static engine::Vector3 ScreenToWorldPoint(engine::Vector3 screen);
  static engine::Vector3 WorldToScreenPoint(float x, float y);
  static engine::Vector3 WorldToScreenPoint(engine::Vector3 world);
  // Recomputes WorldSize, ScreenCrossLength, SinAlpha, CosAlpha and Alpha from the camera.
  static void InitVariables();
  static float RAD_TO_DEG(float radians) { return radians * 180.0f / PI; }
  static float DEG_TO_RAD(float degrees) { return degrees * PI / 180.0f; }
  // a x screen height / 720, in integer arithmetic.
  static float ConvertHeight(std::int32_t a);

  // ---- Searches ----
  // False when the name is one of the built-in display names (exact, case-sensitive).
  static bool isNameValid(std::string_view name);
  // A player's name as the game shows it: a name of 32 characters or more (a guest's, which is
  // the device's identifier) shows as "Guest".
  static std::string ShownName(std::string_view name);
  static bool isInArray(std::int32_t value, std::span<const std::int32_t> array);
};
