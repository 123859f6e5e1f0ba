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
// Static members only; main thread only, no locks.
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

  // ---- Switches ----

  static bool isDebugMode;             // play without a server (built-in login reply, no probe)
  static bool isOtherPlayerIdleMode;   // the computer players do nothing
  static bool isEnableLog;             // diagnostic log lines on
  static bool isUsingNewFeature;       // power gauge, special fish, wealth-god event
  static bool isBonusExtraSpin;        // a top-up also grants lucky-wheel spins
  static bool isLockSubmitScore;       // score-submission lock (balance at 0 or below)
  static bool isSupBuilding;           // the special build
  static std::int32_t m_TypeFishData;  // 1: the second fish art set and fish-type page

  // ---- Identity and stored keys ----

  static std::string STORE_LOGIN_ID;            // preference key of the login id (from the configuration)
  static std::string STORE_USER_TYPE_SUCCESS;   // enciphered key of the last "user" login's type
  static std::string STORE_LAST_LOGIN_SUCCESS;  // enciphered key of the last "user" login's name
  static std::string STORE_CARD_HISTORY;        // prefix of the enciphered card-history key
  static std::string m_UserType;                // "demo", "user", "friend" or "master"
  static std::string m_UserName;
  static std::string m_ParentName;

  // ---- Configuration ----

  static std::string domain;  // base address of the game server
  static std::string M1;      // method codes of the requests, as JSON text
  static std::string M2;
  static std::string M3;
  static std::string M4;
  static std::string M5;
  static std::string M7;
  static std::string M8;
  static std::string M9;
  static std::string M10;
  static std::string m_HotLine;  // support telephone number (setting "hotLine")

  // ---- Cannon geometry ----

  static float Gun_Top;  // y of the top seats' cannons, world units

  // ---- Server tuning values ----

  static std::int32_t Ratio;
  static std::int32_t RatioBackup;
  static std::int32_t RatioStart;
  static std::int32_t RatioAuto;
  static std::int32_t RatioDelta;
  static std::int32_t TimeSubmitSave;   // seconds between unforced score submissions
  static std::int32_t TimeUpdateRatio;
  static std::int32_t TimeCheckNetwork; // seconds between network probes
  static std::int32_t SubmitScoreID;
  static std::int32_t m_PlayerScoreStartSession;
  static std::int32_t m_PlayerScoreSavePoint;

  // ---- Point transfer ----

  static std::int32_t m_TransferMinScore;
  static std::int32_t m_TransferTotalScoreNeed;
  static std::int32_t m_TransferKeepRemaing;
  static std::int32_t m_TransferLevelNeed;
  static std::int32_t m_TransferScoreLast;
  static std::int32_t m_TransferTimeLast;

  // ---- Fish statistics ----

  static std::int32_t sumUpHP;
  static std::int32_t sumUpScore;
  static std::int32_t sumEasyMode;
  static std::int32_t sumHardMode;

  // ---- Fire intervals and screen scale ----

  static float minTimeShootBullet;
  static float minTimeShootBulletPlayer;
  static float minTimeHoldShootBullet;
  static float Ratio_Height;  // screen height in pixels / 720, taken by Init
  static float Ratio_Width;   // screen width in pixels / 1280, taken by Init

  // ---- Seat scores (kept by the ledger; never below 0 after a ledger operation) ----

  static std::int32_t m_beginScoreDownLeft;
  static std::int32_t m_beginScoreDownRight;
  static std::int32_t m_beginScoreTopLeft;
  static std::int32_t m_beginScoreTopRight;
  static std::int32_t m_ScoreDownLeft;
  static std::int32_t m_ScoreDownRight;
  static std::int32_t m_ScoreTopLeft;
  static std::int32_t m_ScoreTopRight;

  // ---- Counters kept between score submissions ----

  static std::int32_t m_ScoreSpent;
  static std::int32_t m_ScoreGot;
  static std::int32_t m_Bullet;

  // ---- Level progress ----

  static std::int32_t m_ServerTime;
  static std::int32_t m_ScoreLevelStart;
  static std::int32_t m_ScoreLevelCurrent;  // total spent on shots; saturates at INT32_MAX
  static std::int32_t m_LevelUpBonus;
  static std::int32_t m_LevelUpDelta;

  // ---- Task and outcome-control values ----

  static std::int32_t m_TaskID;
  static std::int32_t m_TaskType;
  static std::int32_t m_TaskScore;
  static std::int32_t m_TaskScoreMain;
  static std::int32_t m_TaskTimes;
  static std::int32_t m_TaskScoreStart;
  static std::int32_t m_RunningTimes;
  static std::int32_t m_RunningScore;
  static std::int32_t m_TaskRatio;
  static std::int32_t m_BulletCount;
  static std::int32_t m_BulletPower;
  static std::int32_t m_ForceDied;
  static std::int32_t m_ForceAlive;
  static std::int32_t m_ScoreGotFish;
  static std::int32_t m_AIControlMode;
  static std::int32_t m_FishMax;
  static std::int32_t m_FishRatio;
  static std::int32_t m_ScoreForce;
  static std::int32_t m_ScoreForceReal;
  static std::int32_t m_SubmitRuning;
  static std::int32_t m_PosBuyID;
  static std::int32_t m_PosBuyScore;
  static std::int32_t m_MicroLastCheckScoreMin;
  static std::int32_t m_MicroLastCheckScoreMax;
  static std::int32_t m_ThanTaiCountOfPlayer;
  static std::int32_t m_ThanTaiCountOfALL;
  static std::int32_t m_IParamEx01;
  static std::int32_t m_IParamEx07;
  static std::int32_t m_IParamEx08;
  static std::int32_t m_IParamEx50;
  static std::int32_t m_IParamEx51;

  // ---- Payment settings ----

  static bool isZKServer;                 // true: top-up through the second card service
  static std::string trivexURL;           // second card service's address, ends in "?" (setting "trivexURL")
  static std::string trivex_product_id;
  static std::string trivex_key;          // second card service's key (setting "trivexKey")
  static std::string func;
  static std::string version;
  static std::string merchant_id;
  static std::string merchant_account;
  static std::string merchant_password;

  // ---- Server message ----

  static std::string m_MessageToUser;

  // ---- Built-in tables (valid from the start of the process; SetDefaults restores them) ----

  // Cost of one shot and win multiplier, by gun type 0..13.
  static const std::array<std::int32_t, 14> timeCoinCost;
  static const std::array<std::int32_t, 14> timeScore;
  // (min, max) pairs by fish type t at [2t] and [2t + 1]: score range, herd size (max excluded
  // by the draw) and speed range.
  static const std::array<std::int32_t, 44> fishTypeScore;
  static const std::array<std::int32_t, 44> minmaxFishType;
  static const std::array<float, 44> minmaxSpeedFishType;
  // Hit-point ranges by fish type: [t][0] min, [t][1] max. The login load replaces them.
  static std::array<std::array<std::int32_t, 2>, 22> FishTypeHP_EasyMode;
  static std::array<std::array<std::int32_t, 2>, 22> FishTypeHP_HardMode;
  // One counter per fish type, all 0; nothing raises them.
  static std::array<std::int32_t, 22> fishShootedScore;
  // The 13 party rows: the five PartyStruct header cells, numRow offsets, then numRow x numColumn
  // cells column after column (-1 no fish, else the fish type). Only rows 4..12 are drawn.
  static std::array<std::vector<std::int32_t>, 13> party;
  // The computer players' display names, which are also the reserved account names.
  static const std::array<std::string, 915> dsuser;

  // ---- Set-up ----

  // Sets every field to its default, restores the built-in tables, takes Ratio_Height =
  // height / 720 and Ratio_Width = width / 1280 (a size below 1 pixel warns and counts as
  // 960 x 560), and takes m_HotLine, trivexURL and trivex_key from the settings keys "hotLine",
  // "trivexURL" and "trivexKey" (a missing or malformed one warns; a missing one gives "").
  static void Init(int screenWidthPx, int screenHeightPx, const engine::Settings& settings);
  // The same defaults again, with the screen size and settings values of the last Init (960 x 560
  // and empty settings values when Init never ran).
  static void ResetForTests();
  // As if Init had never run: the defaults with 960 x 560 and empty settings values (the test
  // world's reset). Does not touch `hooks`.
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

 private:
  static void SetDefaults();
  static void SetFieldDefaults();      // every field but the tables
  static void RestoreBuiltInTables();  // in constant_tables.cpp
  static const bool fieldDefaultsSet_;

  static int screenWidthPx_;
  static int screenHeightPx_;
  static std::string settingHotLine_;
  static std::string settingTrivexURL_;
  static std::string settingTrivexKey_;
  static bool settingIsZKServer_;
};
