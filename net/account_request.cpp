#include "net/account_request.h"

#include "engine/json.h"
#include "net/account_text.h"
#include "net/request_envelope.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

engine::Json LoginData(std::string_view userName, std::string_view pass, const char* userType) {
  engine::Json data = AccountRequest::Credentials(userName, pass);
  data.Set("UserType", userType);
  data.Set("TypeLogin", "game");
  return data;
}

}  // namespace

AccountRequest::Parent AccountRequest::NewAccountParent(std::string_view userType) {
  if (userType != "friend" && userType != "master") return {};
  return {Util::GetStringFromStorage(Constant::STORE_USER_TYPE_SUCCESS),
          Util::GetStringFromStorage(Constant::STORE_LAST_LOGIN_SUCCESS)};
}

engine::Json AccountRequest::Credentials(std::string_view userName, std::string_view pass) {
  engine::Json data;
  data.Set("UserName", userName);
  data.Set("Pass", pass);
  return data;
}

std::string AccountRequest::Login(std::string_view userName, std::string_view pass) {
  return RequestEnvelope::Build(Constant::M1, LoginData(userName, pass, "user"));
}

std::string AccountRequest::GuestLogin(std::string_view deviceId, std::string_view guestPassword) {
  engine::Json data = LoginData(deviceId, guestPassword, "demo");
  data.Set("TelNumber", AccountText::kGuestTelephone);
  return RequestEnvelope::Build(Constant::M1, data);
}

std::string AccountRequest::NewAccount(std::string_view userName, std::string_view pass, std::string_view tel,
                                       const Parent& parent) {
  engine::Json data = LoginData(userName, pass, "user");
  data.Set("TelNumber", tel);
  data.Set("ParentType", parent.type);
  data.Set("ParentName", parent.name);
  return RequestEnvelope::Build(Constant::M2, data);
}

std::string AccountRequest::ChangePass(std::string_view userName, std::string_view pass, std::string_view newPass) {
  engine::Json data = Credentials(userName, pass);
  data.Set("NewwPass", newPass);
  return RequestEnvelope::Build(Constant::M4, data);
}

std::string AccountRequest::TransferCoin(const Transfer& transfer) {
  engine::Json data;
  data.Set("UserName", transfer.userName);
  data.Set("UserType", transfer.userType);
  data.Set("SessionID", transfer.sessionID);
  data.Set("ScoreCurrent", transfer.scoreCurrent);
  data.Set("toUser", transfer.toUser);
  data.Set("coinTransfer", transfer.coinTransfer);
  data.Set("deltaTime", transfer.deltaTime);
  data.Set("ParentName", transfer.parentName);
  return RequestEnvelope::Build(Constant::M5, data);
}
