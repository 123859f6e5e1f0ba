#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
}

// The process-wide state record: login identity, configuration, the server's tuning values, the
// four seat scores, the counters kept between score submissions, the level progress, payment
// settings, build switches and the built-in tables, with the seat score ledger and level ladder.
// Static members only; main thread only, no locks. The fields live in one record (Constant::Fields,
// whose member initialisers are the defaults) and are reached by their names, each a static
// reference to its member of that record.
//
// Every field holds its default from the start of the process, as for a 960 x 560 screen with
// empty settings values; Init applies the real screen and settings.
class Constant {
 public:
  // Never instantiated for use: the record is its static members.
  Constant() = default;

  // ---- Enumerations (values are int32) ----

  // Names of the five header cells of a party row; index a row of `party` with them.
  enum PartyStruct : std::int32_t { numRow = 0, numColumn = 1, speed = 2, direction = 3, delayTime = 4 };
  // Declared beside the party rows; nothing consults it.
  enum PartyFishDefine : std::int32_t { normalFish = 0, bossFish = 1 };
  // The seat numbering of every subsystem; equal to DownLeft..TopRight.
  enum Shooter : std::int32_t { ScoreDownLeft = 0, ScoreDownRight = 1, ScoreTopLeft = 2, ScoreTopRight = 3 };
  // The kind of a score change passed to ChangeScoreByShooter. There is no value 2.
  enum TypeGotScore : std::int32_t {
    Unknow = 0,
    FishDied = 1,
    UpLevel = 3,
    ThanTai = 4,
    LiXi = 5,
    ShootBullet = 6,
    Spin = 7,
  };

  // ---- Compile-time constants ----

  static constexpr std::int32_t Version = 170;         // "Version" of every request envelope
  static constexpr const char* Platform = "Android";   // "Platform" of every request envelope
  static constexpr const char* FromStore = "Google";   // "FromStore" of every request envelope
  // Seats, equal to the Shooter values.
  static constexpr std::int32_t DownLeft = 0;
  static constexpr std::int32_t DownRight = 1;
  static constexpr std::int32_t TopLeft = 2;
  static constexpr std::int32_t TopRight = 3;
  static constexpr float Gun_Left = -7.41f;             // x of the left seats' cannons, world units
  static constexpr float Gun_Right = 7.41f;             // x of the right seats' cannons
  static constexpr std::int32_t totalGunType = 14;      // gun types 0..13
  static constexpr std::int32_t maxFish = 30;           // live fish above which no herd enters
  static constexpr std::int32_t totalFishType = 22;     // fish types 0..21
  static constexpr std::int32_t maxBulletShooted = 9;   // a cannon fires while its seat has at most 9 bullets
  static constexpr float detectPlayerIdle = 2.0f;       // idle seconds before the power gauge drains
  static constexpr std::int32_t timeFullPower = 2;      // bonus time of a full-power bullet
  static constexpr float TimeDragonAppear = 6.0f;       // length of the dragon event, seconds

  // Cumulative bounds of the herd type draw over [0, total_probability). Type 21 shares type 20's
  // bound, so no draw gives it.
  static constexpr std::int32_t probability_type0 = 8;
  static constexpr std::int32_t probability_type1 = 16;
  static constexpr std::int32_t probability_type2 = 24;
  static constexpr std::int32_t probability_type3 = 32;
  static constexpr std::int32_t probability_type4 = 40;
  static constexpr std::int32_t probability_type5 = 48;
  static constexpr std::int32_t probability_type6 = 56;
  static constexpr std::int32_t probability_type7 = 64;
  static constexpr std::int32_t probability_type8 = 72;
  static constexpr std::int32_t probability_type9 = 80;
  static constexpr std::int32_t probability_type10 = 88;
  static constexpr std::int32_t probability_type11 = 96;
  static constexpr std::int32_t probability_type12 = 102;
  static constexpr std::int32_t probability_type13 = 108;
  static constexpr std::int32_t probability_type14 = 114;
  static constexpr std::int32_t probability_type15 = 120;
  static constexpr std::int32_t probability_type16 = 123;
  static constexpr std::int32_t probability_type17 = 125;
  static constexpr std::int32_t probability_type18 = 127;
  static constexpr std::int32_t probability_type19 = 129;
  static constexpr std::int32_t probability_type20 = 131;
  static constexpr std::int32_t probability_type21 = 131;
  static constexpr std::int32_t total_probability = 131;

  // ---- The record ----

  using HitPointTable = std::array<std::array<std::int32_t, 2>, 22>;

  // What Init takes from the screen and the settings, which some defaults follow (the screen
  // ratios, the hot line and the card service): 960 x 560 and empty settings values until Init
  // runs.
  struct InitValues {
    int widthPx = 960;
    int heightPx = 560;
    std::string hotLine;
    std::string trivexURL;
    std::string trivexKey;
    bool isZKServer = true;
  };

  // Every field of the state record, in one value. The member initialisers are the defaults, the
  // one place where they are written: a fresh Fields is the record of a process that has just
  // started (with the values of the last Init), and assigning one resets every field at once. The
  // fields are reached by their own names below (Constant::isDebugMode), each bound to its member
  // of the one record.
  struct Fields {
    // ---- Switches ----

    bool isDebugMode = false;  // play without a server (built-in login reply, no probe)
    bool isOtherPlayerIdleMode = false;  // the computer players do nothing
    bool isEnableLog = false;  // diagnostic log lines on
    bool isUsingNewFeature = true;  // power gauge, special fish, wealth-god event
    bool isBonusExtraSpin = false;  // a top-up also grants lucky-wheel spins
    bool isLockSubmitScore = false;  // score-submission lock (balance at 0 or below)
    bool isSupBuilding = false;  // the special build
    std::int32_t m_TypeFishData = 1;  // 1: the second fish art set and fish-type page

    // ---- Identity and stored keys ----

    std::string STORE_LOGIN_ID;  // preference key of the login id (from the configuration)
    std::string STORE_USER_TYPE_SUCCESS = "STORE_USER_TYPE_SUCCESS";  // enciphered key of the last "user" login's type
    std::string STORE_LAST_LOGIN_SUCCESS = "STORE_LAST_LOGIN_SUCCESS";  // enciphered key of the last "user" login's name
    std::string STORE_CARD_HISTORY = "STORE_CARD_HISTORY";  // prefix of the enciphered card-history key
    std::string m_UserType = "demo";  // "demo", "user", "friend" or "master"
    std::string m_UserName = "demo";
    std::string m_ParentName;

    // ---- Configuration ----

    std::string domain;  // base address of the game server
    std::string M1;  // method codes of the requests, as JSON text
    std::string M2;
    std::string M3;
    std::string M4;
    std::string M5;
    std::string M7;
    std::string M8;
    std::string M9;
    std::string M10;
    std::string m_HotLine = init_.hotLine;  // support telephone number (setting "hotLine")

    // ---- Cannon geometry ----

    float Gun_Top = 7.3f;  // y of the top seats' cannons, world units

    // ---- Server tuning values ----

    std::int32_t Ratio = 50;
    std::int32_t RatioBackup = 50;
    std::int32_t RatioStart = 50;
    std::int32_t RatioAuto = 0;
    std::int32_t RatioDelta = 5;
    std::int32_t TimeSubmitSave = 30;  // seconds between unforced score submissions
    std::int32_t TimeUpdateRatio = 180;
    std::int32_t TimeCheckNetwork = 20;  // seconds between network probes
    std::int32_t SubmitScoreID = 0;
    std::int32_t m_PlayerScoreStartSession = 1000000;
    std::int32_t m_PlayerScoreSavePoint = 1000000;

    // ---- Point transfer ----

    std::int32_t m_TransferMinScore = 10000;
    std::int32_t m_TransferTotalScoreNeed = 100000;
    std::int32_t m_TransferKeepRemaing = 0;
    std::int32_t m_TransferLevelNeed = 0;
    std::int32_t m_TransferScoreLast = 0;
    std::int32_t m_TransferTimeLast = 0;

    // ---- Fish statistics ----

    std::int32_t sumUpHP = 1;
    std::int32_t sumUpScore = 1;
    std::int32_t sumEasyMode = 0;
    std::int32_t sumHardMode = 0;

    // ---- Fire intervals and screen scale ----

    float minTimeShootBullet = 0.22f;
    float minTimeShootBulletPlayer = 0.12f;
    float minTimeHoldShootBullet = 0.25f;
    float Ratio_Height = static_cast<float>(init_.heightPx) / 720.0f;  // screen height in pixels / 720, taken by Init
    float Ratio_Width = static_cast<float>(init_.widthPx) / 1280.0f;  // screen width in pixels / 1280, taken by Init

    // ---- Seat scores (kept by the ledger; never below 0 after a ledger operation) ----

    std::int32_t m_beginScoreDownLeft = 10000;
    std::int32_t m_beginScoreDownRight = 10000;
    std::int32_t m_beginScoreTopLeft = 10000;
    std::int32_t m_beginScoreTopRight = 10000;
    std::int32_t m_ScoreDownLeft = 0;
    std::int32_t m_ScoreDownRight = 0;
    std::int32_t m_ScoreTopLeft = 0;
    std::int32_t m_ScoreTopRight = 0;

    // ---- Counters kept between score submissions ----

    std::int32_t m_ScoreSpent = 0;
    std::int32_t m_ScoreGot = 0;
    std::int32_t m_Bullet = 0;

    // ---- Level progress ----

    std::int32_t m_ServerTime = 0;
    std::int32_t m_ScoreLevelStart = 0;
    std::int32_t m_ScoreLevelCurrent = 0;  // total spent on shots; saturates at INT32_MAX
    std::int32_t m_LevelUpBonus = 0;
    std::int32_t m_LevelUpDelta = 0;

    // ---- Task and outcome-control values ----

    std::int32_t m_TaskID = 0;
    std::int32_t m_TaskType = 0;
    std::int32_t m_TaskScore = 0;
    std::int32_t m_TaskScoreMain = 0;
    std::int32_t m_TaskTimes = 0;
    std::int32_t m_TaskScoreStart = 0;
    std::int32_t m_RunningTimes = 0;
    std::int32_t m_RunningScore = 0;
    std::int32_t m_TaskRatio = 0;
    std::int32_t m_BulletCount = 0;
    std::int32_t m_BulletPower = 0;
    std::int32_t m_ForceDied = 0;
    std::int32_t m_ForceAlive = 0;
    std::int32_t m_ScoreGotFish = 0;
    std::int32_t m_AIControlMode = 0;
    std::int32_t m_FishMax = 100;
    std::int32_t m_FishRatio = 100;
    std::int32_t m_ScoreForce = 0;
    std::int32_t m_ScoreForceReal = 0;
    std::int32_t m_SubmitRuning = 0;
    std::int32_t m_PosBuyID = -100;
    std::int32_t m_PosBuyScore = 0;
    std::int32_t m_MicroLastCheckScoreMin = 0;
    std::int32_t m_MicroLastCheckScoreMax = 0;
    std::int32_t m_ThanTaiCountOfPlayer = 0;
    std::int32_t m_ThanTaiCountOfALL = 0;
    std::int32_t m_IParamEx01 = 0;
    std::int32_t m_IParamEx07 = 0;
    std::int32_t m_IParamEx08 = 0;
    std::int32_t m_IParamEx50 = 0;
    std::int32_t m_IParamEx51 = 0;

    // ---- Payment settings ----

    bool isZKServer = init_.isZKServer;  // true: top-up through the second card service
    std::string trivexURL = init_.trivexURL;  // second card service's address, ends in "?" (setting "trivexURL")
    std::string trivex_product_id = "RJ84";
    std::string trivex_key = init_.trivexKey;  // second card service's key (setting "trivexKey")
    std::string func;
    std::string version;
    std::string merchant_id;
    std::string merchant_account;
    std::string merchant_password;

    // ---- Server message ----

    std::string m_MessageToUser;

    // ---- Written tables ----

    // Hit-point ranges by fish type: [t][0] min, [t][1] max. The login load replaces them.
    HitPointTable FishTypeHP_EasyMode = BuiltInHPEasy();
    HitPointTable FishTypeHP_HardMode = BuiltInHPHard();
    // One counter per fish type, all 0; nothing raises them.
    std::array<std::int32_t, 22> fishShootedScore{};
    // The 13 party rows: the five PartyStruct header cells, numRow offsets, then numRow x numColumn
    // cells column after column (-1 no fish, else the fish type). Only rows 4..12 are drawn.
    std::array<std::vector<std::int32_t>, 13> party = BuiltInParty();
  };

 private:
  static InitValues init_;
  static Fields fields_;
  static HitPointTable BuiltInHPEasy();                       // in constant_tables.cpp
  static HitPointTable BuiltInHPHard();                       // in constant_tables.cpp
  static std::array<std::vector<std::int32_t>, 13> BuiltInParty();  // in constant_tables.cpp

 public:
  // ---- Switches ----

  static inline bool& isDebugMode = fields_.isDebugMode;
  static inline bool& isOtherPlayerIdleMode = fields_.isOtherPlayerIdleMode;
  static inline bool& isEnableLog = fields_.isEnableLog;
  static inline bool& isUsingNewFeature = fields_.isUsingNewFeature;
  static inline bool& isBonusExtraSpin = fields_.isBonusExtraSpin;
  static inline bool& isLockSubmitScore = fields_.isLockSubmitScore;
  static inline bool& isSupBuilding = fields_.isSupBuilding;
  static inline std::int32_t& m_TypeFishData = fields_.m_TypeFishData;

  // ---- Identity and stored keys ----

  static inline std::string& STORE_LOGIN_ID = fields_.STORE_LOGIN_ID;
  static inline std::string& STORE_USER_TYPE_SUCCESS = fields_.STORE_USER_TYPE_SUCCESS;
  static inline std::string& STORE_LAST_LOGIN_SUCCESS = fields_.STORE_LAST_LOGIN_SUCCESS;
  static inline std::string& STORE_CARD_HISTORY = fields_.STORE_CARD_HISTORY;
  static inline std::string& m_UserType = fields_.m_UserType;
  static inline std::string& m_UserName = fields_.m_UserName;
  static inline std::string& m_ParentName = fields_.m_ParentName;

  // ---- Configuration ----

  static inline std::string& domain = fields_.domain;
  static inline std::string& M1 = fields_.M1;
  static inline std::string& M2 = fields_.M2;
  static inline std::string& M3 = fields_.M3;
  static inline std::string& M4 = fields_.M4;
  static inline std::string& M5 = fields_.M5;
  static inline std::string& M7 = fields_.M7;
  static inline std::string& M8 = fields_.M8;
  static inline std::string& M9 = fields_.M9;
  static inline std::string& M10 = fields_.M10;
  static inline std::string& m_HotLine = fields_.m_HotLine;

  // ---- Cannon geometry ----

  static inline float& Gun_Top = fields_.Gun_Top;

  // ---- Server tuning values ----

  static inline std::int32_t& Ratio = fields_.Ratio;
  static inline std::int32_t& RatioBackup = fields_.RatioBackup;
  static inline std::int32_t& RatioStart = fields_.RatioStart;
  static inline std::int32_t& RatioAuto = fields_.RatioAuto;
  static inline std::int32_t& RatioDelta = fields_.RatioDelta;
  static inline std::int32_t& TimeSubmitSave = fields_.TimeSubmitSave;
  static inline std::int32_t& TimeUpdateRatio = fields_.TimeUpdateRatio;
  static inline std::int32_t& TimeCheckNetwork = fields_.TimeCheckNetwork;
  static inline std::int32_t& SubmitScoreID = fields_.SubmitScoreID;
  static inline std::int32_t& m_PlayerScoreStartSession = fields_.m_PlayerScoreStartSession;
  static inline std::int32_t& m_PlayerScoreSavePoint = fields_.m_PlayerScoreSavePoint;

  // ---- Point transfer ----

  static inline std::int32_t& m_TransferMinScore = fields_.m_TransferMinScore;
  static inline std::int32_t& m_TransferTotalScoreNeed = fields_.m_TransferTotalScoreNeed;
  static inline std::int32_t& m_TransferKeepRemaing = fields_.m_TransferKeepRemaing;
  static inline std::int32_t& m_TransferLevelNeed = fields_.m_TransferLevelNeed;
  static inline std::int32_t& m_TransferScoreLast = fields_.m_TransferScoreLast;
  static inline std::int32_t& m_TransferTimeLast = fields_.m_TransferTimeLast;

  // ---- Fish statistics ----

  static inline std::int32_t& sumUpHP = fields_.sumUpHP;
  static inline std::int32_t& sumUpScore = fields_.sumUpScore;
  static inline std::int32_t& sumEasyMode = fields_.sumEasyMode;
  static inline std::int32_t& sumHardMode = fields_.sumHardMode;

  // ---- Fire intervals and screen scale ----

  static inline float& minTimeShootBullet = fields_.minTimeShootBullet;
  static inline float& minTimeShootBulletPlayer = fields_.minTimeShootBulletPlayer;
  static inline float& minTimeHoldShootBullet = fields_.minTimeHoldShootBullet;
  static inline float& Ratio_Height = fields_.Ratio_Height;
  static inline float& Ratio_Width = fields_.Ratio_Width;

  // ---- Seat scores (kept by the ledger; never below 0 after a ledger operation) ----

  static inline std::int32_t& m_beginScoreDownLeft = fields_.m_beginScoreDownLeft;
  static inline std::int32_t& m_beginScoreDownRight = fields_.m_beginScoreDownRight;
  static inline std::int32_t& m_beginScoreTopLeft = fields_.m_beginScoreTopLeft;
  static inline std::int32_t& m_beginScoreTopRight = fields_.m_beginScoreTopRight;
  static inline std::int32_t& m_ScoreDownLeft = fields_.m_ScoreDownLeft;
  static inline std::int32_t& m_ScoreDownRight = fields_.m_ScoreDownRight;
  static inline std::int32_t& m_ScoreTopLeft = fields_.m_ScoreTopLeft;
  static inline std::int32_t& m_ScoreTopRight = fields_.m_ScoreTopRight;

  // ---- Counters kept between score submissions ----

  static inline std::int32_t& m_ScoreSpent = fields_.m_ScoreSpent;
  static inline std::int32_t& m_ScoreGot = fields_.m_ScoreGot;
  static inline std::int32_t& m_Bullet = fields_.m_Bullet;

  // ---- Level progress ----

  static inline std::int32_t& m_ServerTime = fields_.m_ServerTime;
  static inline std::int32_t& m_ScoreLevelStart = fields_.m_ScoreLevelStart;
  static inline std::int32_t& m_ScoreLevelCurrent = fields_.m_ScoreLevelCurrent;
  static inline std::int32_t& m_LevelUpBonus = fields_.m_LevelUpBonus;
  static inline std::int32_t& m_LevelUpDelta = fields_.m_LevelUpDelta;

  // ---- Task and outcome-control values ----

  static inline std::int32_t& m_TaskID = fields_.m_TaskID;
  static inline std::int32_t& m_TaskType = fields_.m_TaskType;
  static inline std::int32_t& m_TaskScore = fields_.m_TaskScore;
  static inline std::int32_t& m_TaskScoreMain = fields_.m_TaskScoreMain;
  static inline std::int32_t& m_TaskTimes = fields_.m_TaskTimes;
  static inline std::int32_t& m_TaskScoreStart = fields_.m_TaskScoreStart;
  static inline std::int32_t& m_RunningTimes = fields_.m_RunningTimes;
  static inline std::int32_t& m_RunningScore = fields_.m_RunningScore;
  static inline std::int32_t& m_TaskRatio = fields_.m_TaskRatio;
  static inline std::int32_t& m_BulletCount = fields_.m_BulletCount;
  static inline std::int32_t& m_BulletPower = fields_.m_BulletPower;
  static inline std::int32_t& m_ForceDied = fields_.m_ForceDied;
  static inline std::int32_t& m_ForceAlive = fields_.m_ForceAlive;
  static inline std::int32_t& m_ScoreGotFish = fields_.m_ScoreGotFish;
  static inline std::int32_t& m_AIControlMode = fields_.m_AIControlMode;
  static inline std::int32_t& m_FishMax = fields_.m_FishMax;
  static inline std::int32_t& m_FishRatio = fields_.m_FishRatio;
  static inline std::int32_t& m_ScoreForce = fields_.m_ScoreForce;
  static inline std::int32_t& m_ScoreForceReal = fields_.m_ScoreForceReal;
  static inline std::int32_t& m_SubmitRuning = fields_.m_SubmitRuning;
  static inline std::int32_t& m_PosBuyID = fields_.m_PosBuyID;
  static inline std::int32_t& m_PosBuyScore = fields_.m_PosBuyScore;
  static inline std::int32_t& m_MicroLastCheckScoreMin = fields_.m_MicroLastCheckScoreMin;
  static inline std::int32_t& m_MicroLastCheckScoreMax = fields_.m_MicroLastCheckScoreMax;
  static inline std::int32_t& m_ThanTaiCountOfPlayer = fields_.m_ThanTaiCountOfPlayer;
  static inline std::int32_t& m_ThanTaiCountOfALL = fields_.m_ThanTaiCountOfALL;
  static inline std::int32_t& m_IParamEx01 = fields_.m_IParamEx01;
  static inline std::int32_t& m_IParamEx07 = fields_.m_IParamEx07;
  static inline std::int32_t& m_IParamEx08 = fields_.m_IParamEx08;
  static inline std::int32_t& m_IParamEx50 = fields_.m_IParamEx50;
  static inline std::int32_t& m_IParamEx51 = fields_.m_IParamEx51;

  // ---- Payment settings ----

  static inline bool& isZKServer = fields_.isZKServer;
  static inline std::string& trivexURL = fields_.trivexURL;
  static inline std::string& trivex_product_id = fields_.trivex_product_id;
  static inline std::string& trivex_key = fields_.trivex_key;
  static inline std::string& func = fields_.func;
  static inline std::string& version = fields_.version;
  static inline std::string& merchant_id = fields_.merchant_id;
  static inline std::string& merchant_account = fields_.merchant_account;
  static inline std::string& merchant_password = fields_.merchant_password;

  // ---- Server message ----

  static inline std::string& m_MessageToUser = fields_.m_MessageToUser;

  // ---- Built-in tables ----

  // Cost of one shot and win multiplier, by gun type 0..13.
  static const std::array<std::int32_t, 14> timeCoinCost;
  static const std::array<std::int32_t, 14> timeScore;
  // (min, max) pairs by fish type t at [2t] and [2t + 1]: score range, herd size (max excluded
  // by the draw) and speed range.
  static const std::array<std::int32_t, 44> fishTypeScore;
  static const std::array<std::int32_t, 44> minmaxFishType;
  static const std::array<float, 44> minmaxSpeedFishType;
  // The computer players' display names, which are also the reserved account names.
  static const std::array<std::string, 915> dsuser;

  // The tables that the play and the login load write, in the record (their built-in values are
  // the defaults).
  static inline HitPointTable& FishTypeHP_EasyMode = fields_.FishTypeHP_EasyMode;
  static inline HitPointTable& FishTypeHP_HardMode = fields_.FishTypeHP_HardMode;
  static inline std::array<std::int32_t, 22>& fishShootedScore = fields_.fishShootedScore;
  static inline std::array<std::vector<std::int32_t>, 13>& party = fields_.party;

  // ---- Set-up ----

  // Keeps the screen size and the settings values in InitValues and sets every field to its
  // default (a fresh record), so that Ratio_Height = height / 720 and Ratio_Width = width / 1280
  // (a size below 1 pixel warns and counts as 960 x 560), and m_HotLine, trivexURL and trivex_key
  // come from the settings keys "hotLine", "trivexURL" and "trivexKey" (a missing or malformed one
  // warns; a missing one gives "").
  static void Init(int screenWidthPx, int screenHeightPx, const engine::Settings& settings);
  // A fresh record with the values of the last Init, and an empty tally.
  static void ResetForTests();
  // As if Init had never run: fresh InitValues and a fresh record (the test world's reset).
  static void ForgetInitForTests();

  // ---- Ledger and level ladder ----

  // The ledger reaches the play through the port LedgerPort (the user's stored balance, seat, gun
  // and level displays) and the interface through LedgerScreensPort (the seat labels, the level-up
  // report and the score submission), both on engine::Ports.

  // What the ledger has moved since the tally was last cleared (the headless runner's summary):
  // the user's shots fired and points spent, kills (FishDied, ThanTai) and points won, and the
  // shots and kills of the other seats. `other` is the net of the user's balance changes outside
  // the shots and kills (the mini-games, transfers, server replies), and `otherByKind` the same
  // net per kind, so that balance at the start - spent + won + other is the balance at the end.
  struct LedgerTally {
    std::int64_t shots = 0;
    std::int64_t kills = 0;
    std::int64_t spent = 0;
    std::int64_t won = 0;
    std::int64_t otherShots = 0;
    std::int64_t otherKills = 0;
    std::int64_t other = 0;
    std::map<std::string, std::int64_t, std::less<>> otherByKind;
  };
  // The kind of a balance set that names none.
  static constexpr std::string_view kOtherUnnamed = "unnamed";
  // The kind that the lucky wheel's points (kind Spin) are tallied under.
  static constexpr std::string_view kOtherWheel = "wheel";
  static LedgerTally tally;

  // The score of seat 0..3; 0 for any other seat.
  static std::int32_t GetScoreByShooter(std::int32_t seat);
  // Sets the user's seat to a balance received from elsewhere (server reply, transfer, dice,
  // slot machine), clamps every seat to 0 or above, stores the balance and refreshes the seat's
  // label with the clamped seat score. Moves no counter and asks for no submission. The change of
  // the stored balance is tallied as `other` under `otherKind`.
  static void SetScoreUser(std::int32_t score, std::string_view otherKind = kOtherUnnamed);
  // Adds `delta` to a seat (saturating; a seat outside 0..3 changes no score), clamps every seat
  // to 0 or above and refreshes the seat's label. On the user's seat it also updates the stored
  // balance from the stored balance, counts gains (m_ScoreGot; m_ScoreGotFish for FishDied) or,
  // for any negative delta, a shot (m_ScoreSpent, m_Bullet, m_BulletCount, m_BulletPower and the
  // level score); a level crossed by a "user" account with a positive bonus fires the level-up
  // report, fireworks and level badge once; then it sets the progress bar and asks for an unforced submission (the level-up
  // request and the submission only while a live interface controller exists).
  // With a non-empty `otherKind` (and for the kind Spin, under kOtherWheel) the change is tallied
  // as `other` of that kind instead of spent or won, and counts no kill.
  static void ChangeScoreByShooter(std::int32_t seat, std::int32_t delta, TypeGotScore kind,
                                   std::string_view otherKind = {});

  // Points of spending that level `level` takes to pass: 100000 x level + 500000, clamped to the
  // int32 range.
  static std::int32_t GetScoreOfLevel(std::int32_t level);
  // Cumulative need of levels 1..level; 0 for level < 1; INT32_MAX from level 202 on (where the
  // exact value leaves the int32 range).
  static std::int32_t GetScoreAllLevel(std::int32_t level);
  // The smallest level L >= 1 whose exact cumulative need exceeds `levelScore`. The level score
  // saturates at INT32_MAX, inside level 202, so the result is 1..202.
  static std::int32_t GetLevel(std::int32_t levelScore);
  // The bonus for passing `level`: m_LevelUpBonus + (level - 1) x m_LevelUpDelta, clamped to the
  // int32 range.
  static std::int32_t GetScoreBonus(std::int32_t level);
  // GetLevel(m_ScoreLevelCurrent).
  static std::int32_t GetCurrentLevel();
  // m_ScoreLevelCurrent minus the cumulative need of the levels below the current one.
  static std::int32_t GetCurrentLevelScore();
  // How far the current level is done, in percent of its need (negative below the ladder's foot):
  // what the level progress bar shows.
  static std::int32_t GetCurrentLevelPercent();
};
