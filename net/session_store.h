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

  // The name and password of the account logged in, kept in memory only (never stored, never
  // logged), so that the balance can be learnt again from the server by the same login while the
  // outcome of a transfer is unknown. A guest keeps none.
  struct Credentials {
    std::string userName;
    std::string password;
  };
  // An account login or new account (name, password) has been sent; it becomes the session's when
  // its successful reply is loaded.
  static void NoteLoginSent(std::string_view userName, std::string_view password);
  // A successful login load for `userName`: the credentials sent for that name become the session's;
  // any other login (a guest's) leaves the session without credentials.
  static void LoginLoaded(std::string_view userName);
  // A password change has been sent / has been accepted: the new password becomes the session's.
  static void NotePasswordChangeSent(std::string_view password);
  static void PasswordChanged();
  // The session's credentials; nullopt when there are none (a guest, debug mode, no login yet).
  static std::optional<Credentials> SessionCredentials();
  static void ForgetCredentials();

 private:
  static std::optional<Credentials> sent_;
  static std::optional<Credentials> session_;
  static std::optional<std::string> new_password_;
};
