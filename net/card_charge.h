#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Settings;
}

// The scratch-card top-up's side of the requests: the carrier codes, the card value table, the
// signed query of the second card service, the payment gateway's form and reply, and the tracking
// record of request 111. The addresses come from the settings and must be https (http only on
// 127.0.0.1, for the tests' loopback services). Nothing here logs: the query and the form carry the
// card's PIN and serial.
class CardCharge {
 public:
  // The carriers (GuiController::ChoosingCarrier's values).
  static constexpr std::int32_t kMobi = 1;
  static constexpr std::int32_t kVina = 2;
  static constexpr std::int32_t kViettel = 3;

  // "VMS", "VNP", "VTT" (the second card service's "provider"); "" for any other carrier.
  static const char* ProviderCode(std::int32_t carrier);
  // "VMS", "VNP", "VIETTEL" (the gateway's "type_card"); "" for any other carrier.
  static const char* GatewayCardType(std::int32_t carrier);

  // What a card of a value credits.
  struct Credit {
    std::int32_t points = 0;
    std::int32_t spins = 0;
  };
  // The fixed table 10000 -> 1000 ... 500000 -> 50000 (+15 spins); nullopt for any other text,
  // also "50.000" or " 50000".
  static std::optional<Credit> CreditFor(std::string_view amount);

  // The error code reported (request 111) and shown for a success whose amount is not in the table:
  // the card service took the card but nothing can be credited for it.
  static constexpr const char* kUnknownAmountCode = "9998";
  static constexpr const char* kUnknownAmountText = "Mệnh giá thẻ không hợp lệ, tài khoản chưa được cộng điểm.";
  // The text of a second-card-service status that its table does not know.
  static constexpr const char* kUnknownStatusText = "Giao dịch không thành công.";

  // Settings: "paymentGatewayURL" (the gateway's card endpoint), "contactEmail", "contactMobile".
  // An address that is not https (or http on 127.0.0.1) warns and is dropped.
  static void LoadSettings(const engine::Settings& settings);
  // The three settings, "" at the start of the process (a fresh Statics; the test world's reset
  // assigns one).
  struct Statics {
    std::string gatewayURL;
    std::string contactEmail;
    std::string contactMobile;
  };

 private:
  static Statics statics_;

 public:
  static inline std::string& gatewayURL = statics_.gatewayURL;
  static inline std::string& contactEmail = statics_.contactEmail;
  static inline std::string& contactMobile = statics_.contactMobile;
  // https://..., or http://127.0.0.1 with a port or a path.
  static bool IsAllowedAddress(std::string_view url);
  // A fresh Statics (the test world's reset).
  static void ResetForTests();

  // Constant::trivexURL + "RequestID=110&pin=...&serial=...&provider=...&product_id=...&sign=...",
  // the values URL-encoded and the sign the MD5 of product id + PIN + key as typed.
  static std::string ServiceURL(std::int32_t carrier, std::string_view pin, std::string_view serial);
  // The gateway's card endpoint + "?RequestID=110".
  static std::string GatewayURL();
  // The gateway form's fields, in order.
  static std::vector<std::pair<std::string, std::string>> GatewayFields(std::int32_t carrier, std::string_view pin,
                                                                         std::string_view serial,
                                                                         std::int32_t chosenMoney);

  // The 13-field record sent as "LogInfo" after a success or a second-card-service failure.
  static std::string TrackingRecord(bool success, std::string_view amount);
  // The gateway's reply as sent on in "LogInfo": its fields 3 and 4 (the card's numbers) blanked.
  static std::string GatewayLogInfo(const std::vector<std::string>& fields);
  // The envelope of the tracking request 111 (method M8): "UserName", "currentScore", "SessionID",
  // "CardType", "CardAmount", "ErrorCode", "LogInfo", "gotScore".
  static std::string TrackingBody(std::string_view CardType, std::int32_t CardAmount, std::string_view ErrorCode,
                                  std::string_view LogInfo, std::int32_t gotScore);
  // The reply split at "|".
  static std::vector<std::string> SplitReply(std::string_view reply);
};
