#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The session's secrets on the device: the cookie of each scene's request client and the login
// id. All of them live in the enciphered preference store (key and value enciphered), never under
// plain keys. Each client keeps only its own cookie: a login in the main menu never feeds the play
// scene's cookie, and the other way round. Main thread only.
class SessionStore {
 public:
  // Enciphered keys of the two cookies.
  static constexpr const char* kMenuCookieKey = "Cookie";
  static constexpr const char* kGameCookieKey = "CookieGP";
  // The prefix of the enciphered key of a user's last login id ("SessionID" + user name).
  static constexpr const char* kUserLoginIdPrefix = "SessionID";

  static std::string MenuCookie();
  static void SetMenuCookie(std::string_view cookie);
  static std::string GameCookie();
  static void SetGameCookie(std::string_view cookie);

  // The value to send as the "Cookie" header: the stored text without line breaks or NUL bytes (a
  // tampered store must not add headers); nullopt when that leaves nothing.
  static std::optional<std::string> CookieHeader(std::string_view stored);

  // The login id under the key named by Constant::STORE_LOGIN_ID; 0 when none is stored.
  static std::int32_t LoginID();
  // Stores the login id under Constant::STORE_LOGIN_ID and under "SessionID" + userName.
  static void SetLoginID(std::int32_t loginID, std::string_view userName);
};
