#include "net/card_charge.h"

#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "net/request_envelope.h"
#include "net/session_store.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/util.h"

CardCharge::Statics CardCharge::statics_;

const char* CardCharge::ProviderCode(std::int32_t carrier) {
  switch (carrier) {
    case kMobi: return "VMS";
    case kVina: return "VNP";
    case kViettel: return "VTT";
    default: return "";
  }
}

const char* CardCharge::GatewayCardType(std::int32_t carrier) {
  switch (carrier) {
    case kMobi: return "VMS";
    case kVina: return "VNP";
    case kViettel: return "VIETTEL";
    default: return "";
  }
}

std::optional<CardCharge::Credit> CardCharge::CreditFor(std::string_view amount) {
  struct Row {
    const char* amount;
    Credit credit;
  };
  static constexpr Row kTable[] = {{"10000", {1000, 0}},    {"20000", {2000, 0}},    {"30000", {3000, 0}},
                                   {"50000", {5000, 1}},    {"100000", {10000, 2}},  {"200000", {20000, 5}},
                                   {"500000", {50000, 15}}};
  for (const Row& row : kTable) {
    if (amount == row.amount) return row.credit;
  }
  return std::nullopt;
}

void CardCharge::ResetForTests() { statics_ = Statics{}; }

bool CardCharge::IsAllowedAddress(std::string_view url) {
  if (url.starts_with("https://") && url.size() > 8) return true;
  constexpr std::string_view kLoopback = "http://127.0.0.1";
  if (!url.starts_with(kLoopback)) return false;
  if (url.size() == kLoopback.size()) return true;
  const char next = url[kLoopback.size()];
  return next == ':' || next == '/' || next == '?';
}

void CardCharge::LoadSettings(const engine::Settings& settings) {
  gatewayURL = settings.GetString("paymentGatewayURL");
  if (!gatewayURL.empty() && !IsAllowedAddress(gatewayURL)) {
    engine::Log::Warning("the setting \"paymentGatewayURL\" is not an https address; top-ups through the gateway are off");
    gatewayURL.clear();
  }
  contactEmail = settings.GetString("contactEmail");
  contactMobile = settings.GetString("contactMobile");
}

std::string CardCharge::ServiceURL(std::int32_t carrier, std::string_view pin, std::string_view serial) {
  const std::string sign = Util::EncrypteMD5(Constant::trivex_product_id + std::string(pin) + Constant::trivex_key);
  return Constant::trivexURL + "RequestID=110&pin=" + engine::Http::UrlEncode(pin) +
         "&serial=" + engine::Http::UrlEncode(serial) + "&provider=" + ProviderCode(carrier) +
         "&product_id=" + engine::Http::UrlEncode(Constant::trivex_product_id) + "&sign=" + sign;
}

std::string CardCharge::GatewayURL() { return gatewayURL + "?RequestID=110"; }

std::vector<std::pair<std::string, std::string>> CardCharge::GatewayFields(std::int32_t carrier, std::string_view pin,
                                                                            std::string_view serial,
                                                                            std::int32_t chosenMoney) {
  return {{"func", Constant::func},
          {"version", Constant::version},
          {"merchant_id", Constant::merchant_id},
          {"merchant_account", Constant::merchant_account},
          {"pin_card", std::string(pin)},
          {"card_serial", std::string(serial)},
          {"type_card", GatewayCardType(carrier)},
          {"merchant_password", Constant::merchant_password},
          {"client_fullname", Constant::m_UserName},
          {"client_email", contactEmail},
          {"client_mobile", contactMobile},
          {"ref_code", Constant::m_UserName + " " + std::to_string(chosenMoney)}};
}

std::string CardCharge::TrackingRecord(bool success, std::string_view amount) {
  const std::string fields[13] = {"00",
                                  "12345",
                                  contactEmail,
                                  success ? "111111111111" : "444444444444",
                                  success ? "222222222222222" : "555555555555555",
                                  "VMS",
                                  Constant::m_UserName,
                                  Constant::m_UserName,
                                  contactEmail,
                                  contactMobile,
                                  success ? std::string(amount) : "0",
                                  "10000",
                                  success ? "33333333" : "66666666"};
  std::string record;
  for (std::size_t i = 0; i < 13; ++i) {
    if (i > 0) record += '|';
    record += fields[i];
  }
  return record;
}

std::string CardCharge::GatewayLogInfo(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += '|';
    if (i != 3 && i != 4) text += fields[i];
  }
  return text;
}

std::vector<std::string> CardCharge::SplitReply(std::string_view reply) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = reply.find('|', start);
    fields.emplace_back(reply.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return fields;
}

std::string CardCharge::TrackingBody(std::string_view CardType, std::int32_t CardAmount, std::string_view ErrorCode,
                                     std::string_view LogInfo, std::int32_t gotScore) {
  engine::Json data;
  data.Set("UserName", Constant::m_UserName);
  data.Set("currentScore", PlayerController::getPlayerScore());
  data.Set("SessionID", SessionStore::LoginID());
  data.Set("CardType", CardType);
  data.Set("CardAmount", CardAmount);
  data.Set("ErrorCode", ErrorCode);
  data.Set("LogInfo", LogInfo);
  data.Set("gotScore", gotScore);
  return RequestEnvelope::Build(Constant::M8, data);
}
