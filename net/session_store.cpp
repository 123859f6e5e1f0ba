/*
 * Keeps session data in two places: the cookies and the login id go through Util's string storage,
 * while the login credentials stay in static members. Credentials take effect in two steps: what
 * was sent waits in sent_ or new_password_ and reaches session_ only when LoginLoaded or
 * PasswordChanged reports success. NoteLoginSent therefore has to come before LoginLoaded, and a
 * second send replaces the first.
 */
#include "net/session_store.h"

#include "engine/json.h"
#include "net/account_text.h"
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
    // The rest is joined up, not cut at the first break: "ab", a line break and "cd" give "abcd".
    if (c != '\r' && c != '\n' && c != '\0') value.push_back(c);
  }
  if (value.empty()) return std::nullopt;
  return value;
}

std::int32_t SessionStore::LoginID() {
  return engine::Json::ParseInt32(Util::GetStringFromStorage(Constant::STORE_LOGIN_ID)).value_or(0);
}

void SessionStore::SetLoginID(std::int32_t loginID, std::string_view userName) {
  const std::string text = std::to_string(loginID);
  Util::SetStringToStorage(std::string(kUserLoginIdPrefix) + std::string(userName), text);
  Util::SetStringToStorage(Constant::STORE_LOGIN_ID, text);
}

std::optional<SessionStore::Credentials> SessionStore::sent_;
std::optional<SessionStore::Credentials> SessionStore::session_;
std::optional<std::string> SessionStore::new_password_;

void SessionStore::NoteLoginSent(std::string_view userName, std::string_view password) {
  sent_ = Credentials{std::string(userName), std::string(password)};
}

void SessionStore::LoginLoaded(std::string_view userName) {
  // Letter case is ignored, so a load for "anna" matches a login sent as "Anna"; session_ keeps
  // the spelling that was sent.
  if (sent_ && AccountText::ToLower(sent_->userName) == AccountText::ToLower(std::string(userName))) {
    session_ = sent_;
  } else {
    session_.reset();
  }
  // Cleared on both paths, so a later load cannot adopt credentials from an earlier send.
  sent_.reset();
  new_password_.reset();
}

void SessionStore::NotePasswordChangeSent(std::string_view password) { new_password_ = std::string(password); }

void SessionStore::PasswordChanged() {
  if (session_ && new_password_) session_->password = *new_password_;
  new_password_.reset();
}

std::optional<SessionStore::Credentials> SessionStore::SessionCredentials() { return session_; }

void SessionStore::ForgetCredentials() {
  sent_.reset();
  session_.reset();
  new_password_.reset();
}
