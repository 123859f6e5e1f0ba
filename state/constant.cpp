/*
 * Holds the game's shared static fields and the settings they start from. Init checks the screen
 * size and the deployment's settings, keeps them in fields such as screenWidthPx_ and
 * settingHotLine_, and then calls SetDefaults, which copies them into the public fields and
 * restores the tables. Keeping the two apart lets a reset return to the last Init's values instead
 * of blanks. SetFieldDefaults also runs once during static initialisation, so the fields have
 * defaults before Init. What other code has written to them is lost with each of these calls.
 */
#include "state/constant.h"

#include <cctype>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/settings.h"

namespace {

// Used until Init has run and in place of a size it refuses; against 1280x720 they give a width
// ratio of 0.75 and a height ratio of about 0.78.
constexpr int kFallbackWidthPx = 960;
constexpr int kFallbackHeightPx = 560;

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

// These definitions carry no values; SetFieldDefaults gives them theirs. A field added here but
// not there would keep its old value through a reset.
bool Constant::isDebugMode;
bool Constant::isOtherPlayerIdleMode;
bool Constant::isEnableLog;
bool Constant::isUsingNewFeature;
bool Constant::isBonusExtraSpin;
bool Constant::isLockSubmitScore;
bool Constant::isSupBuilding;
std::int32_t Constant::m_TypeFishData;

std::string Constant::STORE_LOGIN_ID;
std::string Constant::STORE_USER_TYPE_SUCCESS;
std::string Constant::STORE_LAST_LOGIN_SUCCESS;
std::string Constant::STORE_CARD_HISTORY;
std::string Constant::m_UserType;
std::string Constant::m_UserName;
std::string Constant::m_ParentName;

std::string Constant::domain;
std::string Constant::M1;
std::string Constant::M2;
std::string Constant::M3;
std::string Constant::M4;
std::string Constant::M5;
std::string Constant::M7;
std::string Constant::M8;
std::string Constant::M9;
std::string Constant::M10;
std::string Constant::m_HotLine;

float Constant::Gun_Top;

std::int32_t Constant::Ratio;
std::int32_t Constant::RatioBackup;
std::int32_t Constant::RatioStart;
std::int32_t Constant::RatioAuto;
std::int32_t Constant::RatioDelta;
std::int32_t Constant::TimeSubmitSave;
std::int32_t Constant::TimeUpdateRatio;
std::int32_t Constant::TimeCheckNetwork;
std::int32_t Constant::SubmitScoreID;
std::int32_t Constant::m_PlayerScoreStartSession;
std::int32_t Constant::m_PlayerScoreSavePoint;

std::int32_t Constant::m_TransferMinScore;
std::int32_t Constant::m_TransferTotalScoreNeed;
std::int32_t Constant::m_TransferKeepRemaing;
std::int32_t Constant::m_TransferLevelNeed;
std::int32_t Constant::m_TransferScoreLast;
std::int32_t Constant::m_TransferTimeLast;

std::int32_t Constant::sumUpHP;
std::int32_t Constant::sumUpScore;
std::int32_t Constant::sumEasyMode;
std::int32_t Constant::sumHardMode;

float Constant::minTimeShootBullet;
float Constant::minTimeShootBulletPlayer;
float Constant::minTimeHoldShootBullet;
float Constant::Ratio_Height;
float Constant::Ratio_Width;

std::int32_t Constant::m_beginScoreDownLeft;
std::int32_t Constant::m_beginScoreDownRight;
std::int32_t Constant::m_beginScoreTopLeft;
std::int32_t Constant::m_beginScoreTopRight;
std::int32_t Constant::m_ScoreDownLeft;
std::int32_t Constant::m_ScoreDownRight;
std::int32_t Constant::m_ScoreTopLeft;
std::int32_t Constant::m_ScoreTopRight;

std::int32_t Constant::m_ScoreSpent;
std::int32_t Constant::m_ScoreGot;
std::int32_t Constant::m_Bullet;

std::int32_t Constant::m_ServerTime;
std::int32_t Constant::m_ScoreLevelStart;
std::int32_t Constant::m_ScoreLevelCurrent;
std::int32_t Constant::m_LevelUpBonus;
std::int32_t Constant::m_LevelUpDelta;

std::int32_t Constant::m_TaskID;
std::int32_t Constant::m_TaskType;
std::int32_t Constant::m_TaskScore;
std::int32_t Constant::m_TaskScoreMain;
std::int32_t Constant::m_TaskTimes;
std::int32_t Constant::m_TaskScoreStart;
std::int32_t Constant::m_RunningTimes;
std::int32_t Constant::m_RunningScore;
std::int32_t Constant::m_TaskRatio;
std::int32_t Constant::m_BulletCount;
std::int32_t Constant::m_BulletPower;
std::int32_t Constant::m_ForceDied;
std::int32_t Constant::m_ForceAlive;
std::int32_t Constant::m_ScoreGotFish;
std::int32_t Constant::m_AIControlMode;
std::int32_t Constant::m_FishMax;
std::int32_t Constant::m_FishRatio;
std::int32_t Constant::m_ScoreForce;
std::int32_t Constant::m_ScoreForceReal;
std::int32_t Constant::m_SubmitRuning;
std::int32_t Constant::m_PosBuyID;
std::int32_t Constant::m_PosBuyScore;
std::int32_t Constant::m_MicroLastCheckScoreMin;
std::int32_t Constant::m_MicroLastCheckScoreMax;
std::int32_t Constant::m_ThanTaiCountOfPlayer;
std::int32_t Constant::m_ThanTaiCountOfALL;
std::int32_t Constant::m_IParamEx01;
std::int32_t Constant::m_IParamEx07;
std::int32_t Constant::m_IParamEx08;
std::int32_t Constant::m_IParamEx50;
std::int32_t Constant::m_IParamEx51;

bool Constant::isZKServer;
std::string Constant::trivexURL;
std::string Constant::trivex_product_id;
std::string Constant::trivex_key;
std::string Constant::func;
std::string Constant::version;
std::string Constant::merchant_id;
std::string Constant::merchant_account;
std::string Constant::merchant_password;

std::string Constant::m_MessageToUser;

// What Init took in, kept apart from the public fields. Unlike those, these get their values here,
// since SetFieldDefaults reads them during static initialisation, before Init.
int Constant::screenWidthPx_ = kFallbackWidthPx;
int Constant::screenHeightPx_ = kFallbackHeightPx;
std::string Constant::settingHotLine_;
std::string Constant::settingTrivexURL_;
std::string Constant::settingTrivexKey_;
bool Constant::settingIsZKServer_ = true;

// Assigns the plain fields one by one and reads only values defined in this file, so it can run
// during static initialisation. The tables are left to SetDefaults.
void Constant::SetFieldDefaults() {
  isDebugMode = false;
  isOtherPlayerIdleMode = false;
  isEnableLog = false;
  isUsingNewFeature = true;
  isBonusExtraSpin = false;
  isLockSubmitScore = false;
  isSupBuilding = false;
  m_TypeFishData = 1;

  STORE_LOGIN_ID = "";
  STORE_USER_TYPE_SUCCESS = "STORE_USER_TYPE_SUCCESS";
  STORE_LAST_LOGIN_SUCCESS = "STORE_LAST_LOGIN_SUCCESS";
  STORE_CARD_HISTORY = "STORE_CARD_HISTORY";
  m_UserType = "demo";
  m_UserName = "demo";
  m_ParentName = "";

  domain = "";
  M1 = "";
  M2 = "";
  M3 = "";
  M4 = "";
  M5 = "";
  M7 = "";
  M8 = "";
  M9 = "";
  M10 = "";
  m_HotLine = settingHotLine_;

  Gun_Top = 7.3f;

  Ratio = 50;
  RatioBackup = 50;
  RatioStart = 50;
  RatioAuto = 0;
  RatioDelta = 5;
  TimeSubmitSave = 30;
  TimeUpdateRatio = 180;
  TimeCheckNetwork = 20;
  SubmitScoreID = 0;
  m_PlayerScoreStartSession = 1000000;
  m_PlayerScoreSavePoint = 1000000;

  m_TransferMinScore = 10000;
  m_TransferTotalScoreNeed = 100000;
  m_TransferKeepRemaing = 0;
  m_TransferLevelNeed = 0;
  m_TransferScoreLast = 0;
  m_TransferTimeLast = 0;

  sumUpHP = 1;
  sumUpScore = 1;
  sumEasyMode = 0;
  sumHardMode = 0;

  minTimeShootBullet = 0.22f;
  minTimeShootBulletPlayer = 0.12f;
  minTimeHoldShootBullet = 0.25f;
  // Scales against 1280x720. The cast comes before the division, as 560 / 720 in integers would
  // give 0 instead of about 0.78.
  Ratio_Height = static_cast<float>(screenHeightPx_) / 720.0f;
  Ratio_Width = static_cast<float>(screenWidthPx_) / 1280.0f;

  m_beginScoreDownLeft = 10000;
  m_beginScoreDownRight = 10000;
  m_beginScoreTopLeft = 10000;
  m_beginScoreTopRight = 10000;
  m_ScoreDownLeft = 0;
  m_ScoreDownRight = 0;
  m_ScoreTopLeft = 0;
  m_ScoreTopRight = 0;

  m_ScoreSpent = 0;
  m_ScoreGot = 0;
  m_Bullet = 0;

  m_ServerTime = 0;
  m_ScoreLevelStart = 0;
  m_ScoreLevelCurrent = 0;
  m_LevelUpBonus = 0;
  m_LevelUpDelta = 0;

  m_TaskID = 0;
  m_TaskType = 0;
  m_TaskScore = 0;
  m_TaskScoreMain = 0;
  m_TaskTimes = 0;
  m_TaskScoreStart = 0;
  m_RunningTimes = 0;
  m_RunningScore = 0;
  m_TaskRatio = 0;
  m_BulletCount = 0;
  m_BulletPower = 0;
  m_ForceDied = 0;
  m_ForceAlive = 0;
  m_ScoreGotFish = 0;
  m_AIControlMode = 0;
  m_FishMax = 100;
  m_FishRatio = 100;
  m_ScoreForce = 0;
  m_ScoreForceReal = 0;
  m_SubmitRuning = 0;
  m_PosBuyID = -100;
  m_PosBuyScore = 0;
  m_MicroLastCheckScoreMin = 0;
  m_MicroLastCheckScoreMax = 0;
  m_ThanTaiCountOfPlayer = 0;
  m_ThanTaiCountOfALL = 0;
  m_IParamEx01 = 0;
  m_IParamEx07 = 0;
  m_IParamEx08 = 0;
  m_IParamEx50 = 0;
  m_IParamEx51 = 0;

  isZKServer = settingIsZKServer_;
  // Comes from the checked setting, so an address that Init refused arrives here as an empty
  // string.
  trivexURL = settingTrivexURL_;
  trivex_product_id = "RJ84";
  trivex_key = settingTrivexKey_;
  func = "";
  version = "";
  merchant_id = "";
  merchant_account = "";
  merchant_password = "";

  m_MessageToUser = "";
}

// Static initialisation calls SetFieldDefaults alone, because C++ fixes no order between the
// initialisers of different source files and the tables might not be built yet. From Init on, both
// parts are reset together.
void Constant::SetDefaults() {
  SetFieldDefaults();
  RestoreBuiltInTables();
}

// Call it before other code changes the fields, since its last step resets them. Problems in the
// settings are logged and do not stop it. A value of "cardTopUpService" other than exactly
// "gateway", so also "Gateway", selects the card service.
void Constant::Init(int screenWidthPx, int screenHeightPx, const engine::Settings& settings) {
  // One bad side replaces both, so the pair stays in proportion: 0x1080 becomes 960x560 and not
  // 960x1080.
  if (screenWidthPx < 1 || screenHeightPx < 1) {
    engine::Log::Warning("Constant: screen size " + std::to_string(screenWidthPx) + "x" +
                         std::to_string(screenHeightPx) + " is not usable; scaling as for 960x560");
    screenWidthPx = kFallbackWidthPx;
    screenHeightPx = kFallbackHeightPx;
  }
  screenWidthPx_ = screenWidthPx;
  screenHeightPx_ = screenHeightPx;

  settingHotLine_ = RequiredSetting(settings, "hotLine", "the hot-line number");
  settingTrivexURL_ = RequiredSetting(settings, "trivexURL", "the card service address");
  settingTrivexKey_ = RequiredSetting(settings, "trivexKey", "the card service key");
  // The top-up's service: the second card service unless the deployment names the gateway.
  settingIsZKServer_ = settings.GetString("cardTopUpService", "cardService") != "gateway";
  // The card's PIN travels in this address: only https, or plain http to this machine (tests).
  if (!settingTrivexURL_.empty() && !IsSecureOrLoopback(settingTrivexURL_)) {
    engine::Log::Warning("Constant: the setting \"trivexURL\" is not an https address; top-ups through it are off");
    // Clearing makes SetDefaults publish an empty address, and keeps the check for "?" below from
    // warning a second time.
    settingTrivexURL_.clear();
  }
  // The card request appends its query directly, so an address without "?" cannot work.
  if (!settingTrivexURL_.empty() && settingTrivexURL_.back() != '?') {
    // Unlike the scheme check, this one only warns and leaves the address in use.
    engine::Log::Warning("Constant: the setting \"trivexURL\" does not end in \"?\"; card requests will fail");
  }
  // An empty key was already reported by RequiredSetting. A key of the wrong form, such as one
  // with a lower-case letter, is warned about but kept.
  if (!settingTrivexKey_.empty() && !IsTrivexKeyForm(settingTrivexKey_)) {
    engine::Log::Warning("Constant: the setting \"trivexKey\" is not 8 upper-case letters and digits");
  }

  // Has to come last: it copies the values stored above into the public fields.
  SetDefaults();
}

// Keeps the screen size and settings of the last Init; tally is cleared separately because
// SetFieldDefaults does not touch it.
void Constant::ResetForTests() {
  SetDefaults();
  tally = {};
}

// Puts the inputs back to their initial values first, so that SetDefaults copies those and not the
// last Init's.
void Constant::ForgetInitForTests() {
  screenWidthPx_ = kFallbackWidthPx;
  screenHeightPx_ = kFallbackHeightPx;
  settingHotLine_.clear();
  settingTrivexURL_.clear();
  settingTrivexKey_.clear();
  settingIsZKServer_ = true;
  SetDefaults();
}

// Last in this file: every field above is constructed by then, and the tables of
// constant_tables.cpp are left to their own initialisers.
const bool Constant::fieldDefaultsSet_ = (Constant::SetFieldDefaults(), true);
