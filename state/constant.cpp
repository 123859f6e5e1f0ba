#include "state/constant.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log.h"
#include "engine/settings.h"

namespace {

bool IsSecureOrLoopback(std::string_view url) {
  if (url.starts_with("https://") && url.size() > 8) return true;
  constexpr std::string_view kLoopback = "http://127.0.0.1";
  if (!url.starts_with(kLoopback)) return false;
  return url.size() == kLoopback.size() || url[kLoopback.size()] == ':' || url[kLoopback.size()] == '/' ||
         url[kLoopback.size()] == '?';
}

// Takes a required setting; its value is never logged because some settings are secrets.
std::string RequiredSetting(const engine::Settings& settings, std::string_view key, std::string_view what) {
  std::string value = settings.GetString(key);
  // Missing and empty count the same, and neither stops Init: the empty value is returned and the
  // later checks skip it.
  if (value.empty()) {
    engine::Log::Warning("Constant: the setting \"" + std::string(key) + "\" is missing or empty; " +
                         std::string(what) + " stays empty");
  }
  return value;
}

bool IsTrivexKeyForm(std::string_view key) {
  if (key.size() != 8) return false;
  for (char c : key) {
    // std::isdigit is undefined for negative values other than EOF, which a plain char can hold.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isdigit(u) && !(c >= 'A' && c <= 'Z')) return false;
  }
  return true;
}

}  // namespace

Constant::InitValues Constant::init_;
Constant::Fields Constant::fields_;

void Constant::Init(int screenWidthPx, int screenHeightPx, const engine::Settings& settings) {
  if (screenWidthPx < 1 || screenHeightPx < 1) {
    engine::Log::Warning("Constant: screen size " + std::to_string(screenWidthPx) + "x" +
                         std::to_string(screenHeightPx) + " is not usable; scaling as for 960x560");
    screenWidthPx = InitValues{}.widthPx;
    screenHeightPx = InitValues{}.heightPx;
  }
  InitValues values;
  values.widthPx = screenWidthPx;
  values.heightPx = screenHeightPx;
  values.hotLine = RequiredSetting(settings, "hotLine", "the hot-line number");
  values.trivexURL = RequiredSetting(settings, "trivexURL", "the card service address");
  values.trivexKey = RequiredSetting(settings, "trivexKey", "the card service key");
  // The top-up's service: the second card service unless the deployment names the gateway.
  values.isZKServer = settings.GetString("cardTopUpService", "cardService") != "gateway";
  // The card's PIN travels in this address: only https, or plain http to this machine (tests).
  if (!values.trivexURL.empty() && !IsSecureOrLoopback(values.trivexURL)) {
    engine::Log::Warning("Constant: the setting \"trivexURL\" is not an https address; top-ups through it are off");
    values.trivexURL.clear();
  }
  // The card request appends its query directly, so an address without "?" cannot work.
  if (!values.trivexURL.empty() && values.trivexURL.back() != '?') {
    engine::Log::Warning("Constant: the setting \"trivexURL\" does not end in \"?\"; card requests will fail");
  }
  if (!values.trivexKey.empty() && !IsTrivexKeyForm(values.trivexKey)) {
    engine::Log::Warning("Constant: the setting \"trivexKey\" is not 8 upper-case letters and digits");
  }

  init_ = std::move(values);
  fields_ = Fields{};
}

void Constant::ResetForTests() {
  fields_ = Fields{};
  tally = {};
}

void Constant::ForgetInitForTests() {
  init_ = InitValues{};
  fields_ = Fields{};
}
