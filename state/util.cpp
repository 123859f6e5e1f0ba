/*
 * Enciphers and deciphers strings, keeps enciphered entries in StorageLocal, and converts points
 * between screen and world. The cipher methods go through CurrentKey, which checks the public
 * settings on every call and derives the AES key again only when the passphrase or salt has
 * changed. The camera half keeps a list of bound cameras; starting or ending a binding reruns
 * InitVariables, which refreshes the screen values in statics_. The shared statics have no lock
 * and depend on the main-thread rule.
 */
#include "state/util.h"

#include "engine/camera.h"
#include "engine/crypto.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/text_measure.h"
#include "state/constant.h"
#include "state/storage_local.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The public names such as Util::WorldSize are references into this one object. A reset therefore
// assigns to it in place, and the references show the new values.
Util::Statics Util::statics_;

// ---- String cipher and enciphered preference store ----

namespace {

constexpr std::size_t kPassphraseLength = 16;
constexpr std::size_t kSaltLength = 8;
constexpr std::size_t kIvLength = 16;
// The iteration count goes into the derived key, so changing it makes entries stored earlier
// unreadable.
constexpr int kPbkdf2Iterations = 1000;
constexpr std::size_t kKeyLength = 32;
constexpr std::size_t kBlock = 16;

bool IsPrintableAscii(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    // Bytes from 0x80 up fail whichever way char is signed: as signed they are negative and so
    // below 0x20, as unsigned they are above 0x7E.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The derived key, remembered with the settings it came from: PBKDF2 runs once per change, and
// a direct assignment to the public settings still takes effect.
struct KeyCache {
  std::string passphrase;
  std::string salt;
  std::vector<std::uint8_t> key;
  // Limits the log to one warning per spell of invalid settings; CurrentKey clears it once they
  // are valid again.
  bool warned = false;
};

KeyCache& Cache() {
  static KeyCache cache;
  return cache;
}

// The key for the current settings, or nullptr while they break their rules.
const std::vector<std::uint8_t>* CurrentKey() {
  KeyCache& cache = Cache();
  const bool valid = IsPrintableAscii(Util::PasswordHash, kPassphraseLength) &&
                     IsPrintableAscii(Util::SaltKey, kSaltLength) && IsPrintableAscii(Util::VIKey, kIvLength);
  if (!valid) {
    if (!cache.warned) {
      engine::Log::Warning("Util: the cipher settings are missing or invalid; enciphered texts read and write as empty");
      cache.warned = true;
    }
    return nullptr;
  }
  cache.warned = false;
  // VIKey is not compared because it plays no part in the derivation; the cipher calls read it
  // afresh each time.
  if (cache.key.empty() || cache.passphrase != Util::PasswordHash || cache.salt != Util::SaltKey) {
    cache.key = engine::Crypto::Pbkdf2HmacSha1(Util::PasswordHash, Util::SaltKey, kPbkdf2Iterations, kKeyLength);
    cache.passphrase = Util::PasswordHash;
    cache.salt = Util::SaltKey;
  }
  // The pointer leads into the cache, so it holds only until the next derivation or ResetForTests.
  // A derived key of any other length counts as no key.
  return cache.key.size() == kKeyLength ? &cache.key : nullptr;
}

// A view without a copy: the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool Util::LoadCipherSettings(const engine::Settings& settings) {
  struct Field {
    const char* key;
    std::size_t length;
    std::string value;
  };
  // The values are gathered here first and moved into the statics only when all three pass, so old
  // and new settings never mix.
  Field fields[] = {{"cipherPassphrase", kPassphraseLength, {}}, {"cipherSalt", kSaltLength, {}}, {"cipherIV", kIvLength, {}}};
  bool ok = true;
  for (Field& field : fields) {
    field.value = settings.GetString(field.key);
    if (!IsPrintableAscii(field.value, field.length)) {
      engine::Log::Warning(std::string("Util: setting \"") + field.key + "\" must be " + std::to_string(field.length) +
                           " printable ASCII characters; the cipher settings stay as they were");
      ok = false;
    }
  }
  if (!ok) return false;
  PasswordHash = std::move(fields[0].value);
  SaltKey = std::move(fields[1].value);
  VIKey = std::move(fields[2].value);
  return true;
}

std::string Util::EncryptText(std::string_view plain) {
  const std::vector<std::uint8_t>* key = CurrentKey();
  if (!key) return {};
  std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
  // Rounds up to whole blocks: 5 bytes give (5 + 15) / 16 * 16 = 16, 16 stay 16, 17 become 32 and
  // 0 stays 0.
  bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, 0);
  const auto cipher = engine::Crypto::Aes256CbcEncrypt(*key, Bytes(VIKey), bytes);
  if (!cipher) {
    engine::Log::Warning("Util: EncryptText failed inside the cipher; giving an empty text");
    return {};
  }
  return engine::Crypto::Base64Encode(*cipher);
}

std::string Util::DecryptString(std::string_view text) {
  const std::vector<std::uint8_t>* key = CurrentKey();
  if (!key) return {};
  const auto cipher = engine::Crypto::Base64Decode(text);
  std::optional<std::vector<std::uint8_t>> plain;
  if (cipher) plain = engine::Crypto::Aes256CbcDecrypt(*key, Bytes(VIKey), *cipher);
  if (!plain) {
    // A damaged stored value must not take the caller down; its text stays out of the log.
    engine::Log::Warning("Util: DecryptString got a text that is not Base64 of whole 16-byte blocks; reading it as empty");
    return {};
  }
  // The padding records no length, so the end is found by stepping back over zeros: "abc" comes
  // out of its block as 3 bytes and 13 zeros, and end stops at 3.
  std::size_t end = plain->size();
  while (end > 0 && (*plain)[end - 1] == 0) --end;
  return std::string(plain->begin(), plain->begin() + static_cast<std::ptrdiff_t>(end));
}

std::string Util::EncrypteMD5(std::string_view text) { return engine::Crypto::Md5Hex(text); }

std::string Util::GetMd5Hash(std::string_view text) { return engine::Crypto::Md5Hex(text); }

void Util::SetStringToStorage(std::string_view key, std::string_view value) {
  // Without this check both EncryptText calls would give "" while the cipher is off, and an entry
  // would be written under an empty key.
  if (!CurrentKey()) return;
  StorageLocal::setString(EncryptText(key), EncryptText(value));
}

std::string Util::GetStringFromStorage(std::string_view key) {
  if (!CurrentKey()) return {};
  // The lookup works because EncryptText gives the same result for the same key name, matching
  // what SetStringToStorage wrote.
  return DecryptString(StorageLocal::getString(EncryptText(key)));
}

// ---- Screen and world ----


namespace {
// The cameras of the living bindings, oldest first; the last is the main camera.
std::vector<const engine::Camera*>& CameraBindings() {
  static std::vector<const engine::Camera*> bindings;
  return bindings;
}

const engine::Camera* MainCamera() { return CameraBindings().empty() ? nullptr : CameraBindings().back(); }

}  // namespace

Util::MainCameraBinding::MainCameraBinding(const engine::Camera& camera) : camera_(&camera) {
  // The push comes first because InitVariables reads the last entry of the list.
  CameraBindings().push_back(camera_);
  InitVariables();
}

// Removes a single entry, searching from the newest. With different cameras A and B bound in that
// order, ending A first leaves B as the main camera.
Util::MainCameraBinding::~MainCameraBinding() {
  std::vector<const engine::Camera*>& bindings = CameraBindings();
  for (auto it = bindings.end(); it != bindings.begin();) {
    --it;
    if (*it == camera_) {
      bindings.erase(it);
      break;
    }
  }
  InitVariables();
}

// The camera bindings are left alone, so after a reset the screen values stay zero until
// InitVariables runs again, even while a camera is bound.
void Util::ResetForTests() {
  statics_ = Statics{};
  Cache() = KeyCache{};
}

engine::Vector3 Util::ScreenToWorldPoint(float x, float y) { return ScreenToWorldPoint(engine::Vector3(x, y, k_z)); }

engine::Vector3 Util::ScreenToWorldPoint(engine::Vector3 screen) {
  return MainCamera() ? MainCamera()->ScreenToWorldPoint(screen) : screen;
}

engine::Vector3 Util::WorldToScreenPoint(float x, float y) {
  const engine::Vector3 world(x, y, k_z);
  return MainCamera() ? MainCamera()->WorldToScreenPoint(world) : world;
}

// The point's own z is replaced by k_z.
engine::Vector3 Util::WorldToScreenPoint(engine::Vector3 world) { return WorldToScreenPoint(world.x, world.y); }

void Util::InitVariables() {
  // With no camera the earlier values stay, so they outlast the end of the last binding.
  if (!MainCamera()) return;
  const engine::Vector3 corner = ScreenToWorldPoint(static_cast<float>(MainCamera()->ScreenWidth()),
                                                    static_cast<float>(MainCamera()->ScreenHeight()));
  WorldSize = engine::Vector2(corner.x, corner.y);
  ScreenCrossLength = WorldSize.Length();
  // Guards the divisions below against a zero length.
  if (ScreenCrossLength <= 0.0f) {
    SinAlpha = CosAlpha = Alpha = 0.0f;
    return;
  }
  // The angle is measured from the vertical axis: a WorldSize of (4, 3) has length 5, sine 0.8,
  // cosine 0.6 and an Alpha of about 53.13 degrees.
  SinAlpha = WorldSize.x / ScreenCrossLength;
  CosAlpha = WorldSize.y / ScreenCrossLength;
  Alpha = RAD_TO_DEG(std::asin(SinAlpha));
}

float Util::ConvertHeight(std::int32_t a) {
  const std::int64_t height = MainCamera() ? MainCamera()->ScreenHeight() : 0;
  // The 64-bit product cannot overflow for 32-bit factors, and the division drops the fraction: a
  // = 100 on a height of 560 gives 56000 / 720 = 77. Without a camera the result is 0.
  return static_cast<float>(static_cast<std::int64_t>(a) * height / 720);
}

// ---- Searches ----

std::string Util::ShownName(std::string_view name) {
  // Counts code points, not bytes, so 20 characters of 3 bytes each are shown in full, while
  // exactly 32 characters already become "Guest".
  return engine::TextMeasure::CodePointCount(name) < 32 ? std::string(name) : std::string("Guest");
}

bool Util::isNameValid(std::string_view name) {
  for (const std::string& reserved : Constant::dsuser) {
    if (reserved == name) return false;
  }
  return true;
}

bool Util::isInArray(std::int32_t value, std::span<const std::int32_t> array) {
  for (std::int32_t v : array) {
    if (v == value) return true;
  }
  return false;
}
