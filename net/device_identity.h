#pragma once

#include <string>

// The device's unique identifier: 32 lower-case hexadecimal digits drawn once from the operating
// system's random source and kept in the enciphered preference store, so that every run of the
// game on this device sends the same "DeviceID" (and a guest logs in to the same account). While
// the cipher is off it lives for the process only. Main thread only.
class DeviceIdentity {
 public:
  static constexpr const char* kStorageKey = "DeviceUniqueIdentifier";

  // The identifier; made and stored at the first call.
  static const std::string& UniqueIdentifier();
  // Forgets the identifier of this process, so that the next call reads the store again (tests).
  static void ResetForTests();
};
