#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Json;
}

// The bodies of the account requests to the game server (the envelope text of RequestEnvelope,
// sent as its one form field), built here once for the play scene's and the main menu's handlers.
// Every value is a JSON string, in the member order below; the caller has checked the inputs.
class AccountRequest {
 public:
  // The parent of a new account: while the logged-in user type is "friend" or "master", the type
  // and name of the last successful "user" login (the enciphered store entries); otherwise empty.
  struct Parent {
    std::string type;
    std::string name;
  };
  static Parent NewAccountParent(std::string_view userType);

  // {"UserName", "Pass"}: the members every account body starts with. The login bodies go on with
  // the user type and "TypeLogin"; the password change goes on with its new password.
  static engine::Json Credentials(std::string_view userName, std::string_view pass);

  // Method M1: the credentials, "UserType" "user", "TypeLogin" "game". `userName` as typed, in
  // lower case already.
  static std::string Login(std::string_view userName, std::string_view pass);
  // Method M1: the device's identifier and the guest password, "UserType" "demo", "TypeLogin"
  // "game", "TelNumber" "0000000000".
  static std::string GuestLogin(std::string_view deviceId, std::string_view guestPassword);
  // Method M2: the credentials, "UserType" "user", "TypeLogin" "game", "TelNumber", "ParentType",
  // "ParentName".
  static std::string NewAccount(std::string_view userName, std::string_view pass, std::string_view tel,
                                const Parent& parent);
  // Method M4: the credentials (the user's name and current password), "NewwPass".
  static std::string ChangePass(std::string_view userName, std::string_view pass, std::string_view newPass);

  // The point transfer's members.
  struct Transfer {
    std::string userName;  // the sender, in lower case
    std::string userType;
    std::int32_t sessionID = 0;
    std::int32_t scoreCurrent = 0;  // the balance before the deduction
    std::string toUser;             // in lower case
    std::int32_t coinTransfer = 0;
    std::int64_t deltaTime = 0;     // ms since the previous transfer sent
    std::string parentName;
  };
  // Method M5: "UserName", "UserType" (strings), "SessionID", "ScoreCurrent" (numbers), "toUser"
  // (string), "coinTransfer", "deltaTime" (numbers), "ParentName" (string).
  static std::string TransferCoin(const Transfer& transfer);
};
