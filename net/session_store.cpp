/*
 * Reads and writes cookies and login ids through the enciphered storage helpers, without caching.
 * The login id's key name comes from the server configuration, so that must be applied before the
 * id is read or written.
 */
#include "net/session_store.h"

#include "engine/json.h"
#include "state/constant.h"
#include "state/util.h"

std::string SessionStore::MenuCookie() { return Util::GetStringFromStorage(kMenuCookieKey); }
void SessionStore::SetMenuCookie(std::string_view cookie) { Util::SetStringToStorage(kMenuCookieKey, cookie); }
std::string SessionStore::GameCookie() { return Util::GetStringFromStorage(kGameCookieKey); }
void SessionStore::SetGameCookie(std::string_view cookie) { Util::SetStringToStorage(kGameCookieKey, cookie); }

std::optional<std::string> SessionStore::CookieHeader(std::string_view stored) {
  std::string value;
  value.reserve(stored.size());
  for (char c : stored) {
    // Dropped characters leave no gap: "a", CR, LF, "b" becomes "ab".
    if (c != '\r' && c != '\n' && c != '\0') value.push_back(c);
  }
  if (value.empty()) return std::nullopt;
  return value;
}

std::int32_t SessionStore::LoginID() {
  // Text that does not parse as a 32-bit number also reads as 0.
  return engine::Json::ParseInt32(Util::GetStringFromStorage(Constant::STORE_LOGIN_ID)).value_or(0);
}

void SessionStore::SetLoginID(std::int32_t loginID, std::string_view userName) {
  const std::string text = std::to_string(loginID);
  Util::SetStringToStorage(std::string(kUserLoginIdPrefix) + std::string(userName), text);
  // LoginID reads this entry, not the per-user one above.
  Util::SetStringToStorage(Constant::STORE_LOGIN_ID, text);
}
