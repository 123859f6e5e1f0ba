#include "net/device_identity.h"

#include <cstdint>
#include <optional>
#include <random>

#include "state/util.h"

namespace {

std::optional<std::string>& Cached() {
  static std::optional<std::string> id;
  return id;
}

bool IsIdentifier(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// An identifier is not game logic: it comes from the operating system, not the engine's seeded
// generator, so that two devices never share a guest account.
std::string MakeIdentifier() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device source;
  std::string id;
  id.reserve(32);
  for (int i = 0; i < 4; ++i) {
    std::uint32_t bits = source();
    for (int k = 0; k < 8; ++k) {
      id.push_back(kHex[bits & 0xF]);
      bits >>= 4;
    }
  }
  return id;
}

}  // namespace

const std::string& DeviceIdentity::UniqueIdentifier() {
  if (!Cached()) {
    std::string stored = Util::GetStringFromStorage(kStorageKey);
    if (!IsIdentifier(stored)) {
      stored = MakeIdentifier();
      Util::SetStringToStorage(kStorageKey, stored);
    }
    Cached() = std::move(stored);
  }
  return *Cached();
}

void DeviceIdentity::ResetForTests() { Cached().reset(); }
