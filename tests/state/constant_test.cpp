/*
 * Checks that the static fields of Constant return to known values, whether through Init,
 * ResetForTests or a new test world. Tables of field pointers drive this: a test overwrites the
 * fields through them, triggers a reset, and ExpectDefaults reads them back through the same rows.
 * Values that depend on the screen or the settings are checked apart, since Init remembers both
 * and later resets use them again. The record is shared by the whole process, so tests that change
 * it run in the ConstantRecord fixture, while the tests of fixed values at the end need none.
 */
#include "state/constant.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/settings.h"
#include "tests/support/test_world.h"

namespace {

// Bad JSON fails the test here but still returns usable settings, those of an empty object, so the
// caller can run on. The argument of value_or is evaluated on every call, so "{}" must parse even
// when json is good.
engine::Settings SettingsFrom(const std::string& json) {
  std::string error;
  std::optional<engine::Settings> settings = engine::Settings::Parse(json, &error);
  EXPECT_TRUE(settings.has_value()) << error;
  return settings.value_or(*engine::Settings::Parse("{}", nullptr));
}

// Settings that Init accepts without a warning: the URL ends in "?" and the key has eight
// characters, with its letters in upper case. The malformed cases further down each break one of
// these properties.
const char* const kGoodSettings =
    R"({"hotLine": "0900123456", "trivexURL": "https://card.example/charge?", "trivexKey": "AB12CD34"})";

// Init remembers its screen and settings for later resets; the test world starts each test from,
// and leaves the record as, a process that never ran Init: the reference screen and no settings
// values.
class ConstantRecord : public testsupport::WorldTest {};

// A row points at the live static field, so the same row serves to overwrite the field and to
// check it afterwards. The name is there for the failure message, which could otherwise show only
// two numbers.
struct IntDefault {
  const char* name;
  std::int32_t* field;
  std::int32_t value;
};
struct FloatDefault {
  const char* name;
  float* field;
  float value;
};
struct BoolDefault {
  const char* name;
  bool* field;
  bool value;
};
// The expected text is a C string, but the field is a std::string, so EXPECT_EQ compares
// characters and not addresses.
struct TextDefault {
  const char* name;
  std::string* field;
  const char* value;
};

// The rows hold addresses, not values, so the table does not depend on whether the fields of
// Constant are initialised before or after it. A field without a row here is neither overwritten
// nor checked, so a new integer field needs one to be covered.
const std::vector<IntDefault> kIntDefaults = {
    {"m_TypeFishData", &Constant::m_TypeFishData, 1},
    {"Ratio", &Constant::Ratio, 50},
    {"RatioBackup", &Constant::RatioBackup, 50},
    {"RatioStart", &Constant::RatioStart, 50},
    {"RatioAuto", &Constant::RatioAuto, 0},
    {"RatioDelta", &Constant::RatioDelta, 5},
    {"TimeSubmitSave", &Constant::TimeSubmitSave, 30},
    {"TimeUpdateRatio", &Constant::TimeUpdateRatio, 180},
    {"TimeCheckNetwork", &Constant::TimeCheckNetwork, 20},
    {"SubmitScoreID", &Constant::SubmitScoreID, 0},
    {"m_PlayerScoreStartSession", &Constant::m_PlayerScoreStartSession, 1000000},
    {"m_PlayerScoreSavePoint", &Constant::m_PlayerScoreSavePoint, 1000000},
    {"m_TransferMinScore", &Constant::m_TransferMinScore, 10000},
    {"m_TransferTotalScoreNeed", &Constant::m_TransferTotalScoreNeed, 100000},
    {"m_TransferKeepRemaing", &Constant::m_TransferKeepRemaing, 0},
    {"m_TransferLevelNeed", &Constant::m_TransferLevelNeed, 0},
    {"m_TransferScoreLast", &Constant::m_TransferScoreLast, 0},
    {"m_TransferTimeLast", &Constant::m_TransferTimeLast, 0},
    {"sumUpHP", &Constant::sumUpHP, 1},
    {"sumUpScore", &Constant::sumUpScore, 1},
    {"sumEasyMode", &Constant::sumEasyMode, 0},
    {"sumHardMode", &Constant::sumHardMode, 0},
    {"m_beginScoreDownLeft", &Constant::m_beginScoreDownLeft, 10000},
    {"m_beginScoreDownRight", &Constant::m_beginScoreDownRight, 10000},
    {"m_beginScoreTopLeft", &Constant::m_beginScoreTopLeft, 10000},
    {"m_beginScoreTopRight", &Constant::m_beginScoreTopRight, 10000},
    {"m_ScoreDownLeft", &Constant::m_ScoreDownLeft, 0},
    {"m_ScoreDownRight", &Constant::m_ScoreDownRight, 0},
    {"m_ScoreTopLeft", &Constant::m_ScoreTopLeft, 0},
    {"m_ScoreTopRight", &Constant::m_ScoreTopRight, 0},
    {"m_ScoreSpent", &Constant::m_ScoreSpent, 0},
    {"m_ScoreGot", &Constant::m_ScoreGot, 0},
    {"m_Bullet", &Constant::m_Bullet, 0},
    {"m_ServerTime", &Constant::m_ServerTime, 0},
    {"m_ScoreLevelStart", &Constant::m_ScoreLevelStart, 0},
    {"m_ScoreLevelCurrent", &Constant::m_ScoreLevelCurrent, 0},
    {"m_LevelUpBonus", &Constant::m_LevelUpBonus, 0},
    {"m_LevelUpDelta", &Constant::m_LevelUpDelta, 0},
    {"m_TaskID", &Constant::m_TaskID, 0},
    {"m_TaskType", &Constant::m_TaskType, 0},
    {"m_TaskScore", &Constant::m_TaskScore, 0},
    {"m_TaskScoreMain", &Constant::m_TaskScoreMain, 0},
    {"m_TaskTimes", &Constant::m_TaskTimes, 0},
    {"m_TaskScoreStart", &Constant::m_TaskScoreStart, 0},
    {"m_RunningTimes", &Constant::m_RunningTimes, 0},
    {"m_RunningScore", &Constant::m_RunningScore, 0},
    {"m_TaskRatio", &Constant::m_TaskRatio, 0},
    {"m_BulletCount", &Constant::m_BulletCount, 0},
    {"m_BulletPower", &Constant::m_BulletPower, 0},
    {"m_ForceDied", &Constant::m_ForceDied, 0},
    {"m_ForceAlive", &Constant::m_ForceAlive, 0},
    {"m_ScoreGotFish", &Constant::m_ScoreGotFish, 0},
    {"m_AIControlMode", &Constant::m_AIControlMode, 0},
    {"m_FishMax", &Constant::m_FishMax, 100},
    {"m_FishRatio", &Constant::m_FishRatio, 100},
    {"m_ScoreForce", &Constant::m_ScoreForce, 0},
    {"m_ScoreForceReal", &Constant::m_ScoreForceReal, 0},
    {"m_SubmitRuning", &Constant::m_SubmitRuning, 0},
    {"m_PosBuyID", &Constant::m_PosBuyID, -100},
    {"m_PosBuyScore", &Constant::m_PosBuyScore, 0},
    {"m_MicroLastCheckScoreMin", &Constant::m_MicroLastCheckScoreMin, 0},
    {"m_MicroLastCheckScoreMax", &Constant::m_MicroLastCheckScoreMax, 0},
    {"m_ThanTaiCountOfPlayer", &Constant::m_ThanTaiCountOfPlayer, 0},
    {"m_ThanTaiCountOfALL", &Constant::m_ThanTaiCountOfALL, 0},
    {"m_IParamEx01", &Constant::m_IParamEx01, 0},
    {"m_IParamEx07", &Constant::m_IParamEx07, 0},
    {"m_IParamEx08", &Constant::m_IParamEx08, 0},
    {"m_IParamEx50", &Constant::m_IParamEx50, 0},
    {"m_IParamEx51", &Constant::m_IParamEx51, 0},
};

// Ratio_Width and Ratio_Height have no row, because their default is worked out from the screen
// last given to Init.
const std::vector<FloatDefault> kFloatDefaults = {
    {"Gun_Top", &Constant::Gun_Top, 7.3f},
    {"minTimeShootBullet", &Constant::minTimeShootBullet, 0.22f},
    {"minTimeShootBulletPlayer", &Constant::minTimeShootBulletPlayer, 0.12f},
    {"minTimeHoldShootBullet", &Constant::minTimeHoldShootBullet, 0.25f},
};

// Two of the defaults are true, so a reset that merely cleared every flag would be caught.
const std::vector<BoolDefault> kBoolDefaults = {
    {"isDebugMode", &Constant::isDebugMode, false},
    {"isOtherPlayerIdleMode", &Constant::isOtherPlayerIdleMode, false},
    {"isEnableLog", &Constant::isEnableLog, false},
    {"isUsingNewFeature", &Constant::isUsingNewFeature, true},
    {"isBonusExtraSpin", &Constant::isBonusExtraSpin, false},
    {"isLockSubmitScore", &Constant::isLockSubmitScore, false},
    {"isSupBuilding", &Constant::isSupBuilding, false},
    {"isZKServer", &Constant::isZKServer, true},
};

// m_HotLine, trivexURL and trivex_key come from the settings and are checked with Init below.
const std::vector<TextDefault> kTextDefaults = {
    {"STORE_LOGIN_ID", &Constant::STORE_LOGIN_ID, ""},
    {"STORE_USER_TYPE_SUCCESS", &Constant::STORE_USER_TYPE_SUCCESS, "STORE_USER_TYPE_SUCCESS"},
    {"STORE_LAST_LOGIN_SUCCESS", &Constant::STORE_LAST_LOGIN_SUCCESS, "STORE_LAST_LOGIN_SUCCESS"},
    {"STORE_CARD_HISTORY", &Constant::STORE_CARD_HISTORY, "STORE_CARD_HISTORY"},
    {"m_UserType", &Constant::m_UserType, "demo"},
    {"m_UserName", &Constant::m_UserName, "demo"},
    {"m_ParentName", &Constant::m_ParentName, ""},
    {"domain", &Constant::domain, ""},
    {"M1", &Constant::M1, ""},
    {"M2", &Constant::M2, ""},
    {"M3", &Constant::M3, ""},
    {"M4", &Constant::M4, ""},
    {"M5", &Constant::M5, ""},
    {"M7", &Constant::M7, ""},
    {"M8", &Constant::M8, ""},
    {"M9", &Constant::M9, ""},
    {"M10", &Constant::M10, ""},
    {"trivex_product_id", &Constant::trivex_product_id, "RJ84"},
    {"func", &Constant::func, ""},
    {"version", &Constant::version, ""},
    {"merchant_id", &Constant::merchant_id, ""},
    {"merchant_account", &Constant::merchant_account, ""},
    {"merchant_password", &Constant::merchant_password, ""},
    {"m_MessageToUser", &Constant::m_MessageToUser, ""},
};

// EXPECT rather than ASSERT lets one run name every wrong field. Floats are compared exactly,
// without a tolerance. The array tables, the screen ratios and the three settings values are left
// to the callers.
void ExpectDefaults() {
  for (const auto& d : kIntDefaults) EXPECT_EQ(*d.field, d.value) << d.name;
  for (const auto& d : kFloatDefaults) EXPECT_EQ(*d.field, d.value) << d.name;
  for (const auto& d : kBoolDefaults) EXPECT_EQ(*d.field, d.value) << d.name;
  for (const auto& d : kTextDefaults) EXPECT_EQ(*d.field, d.value) << d.name;
}

// Every field is scribbled over first: a field left out of the reset would keep what the last
// visit or login wrote into it.
TEST_F(ConstantRecord, ResetGivesEveryFieldItsBuiltInDefault) {
  // Each change is relative to the default, so the field is sure to differ from it: Ratio goes
  // from 50 to 7827 and m_PosBuyID from -100 to 7677. A fixed filler could happen to equal some
  // default.
  for (const auto& d : kIntDefaults) *d.field = d.value + 7777;
  for (const auto& d : kFloatDefaults) *d.field = d.value + 3.0f;
  for (const auto& d : kBoolDefaults) *d.field = !d.value;
  for (const auto& d : kTextDefaults) *d.field = "changed";
  // These three are absent from the text table, as a reset gives them what the remembered settings
  // hold. Init has not run in this test, so they are expected to come back empty.
  Constant::m_HotLine = "changed";
  Constant::trivexURL = "changed";
  Constant::trivex_key = "changed";

  Constant::ResetForTests();

  ExpectDefaults();
  EXPECT_EQ(Constant::m_HotLine, "");
  EXPECT_EQ(Constant::trivexURL, "");
  EXPECT_EQ(Constant::trivex_key, "");
}

// What one test writes into the record, the written tables and Init's values included, the next
// test's world reads at its default.
TEST_F(ConstantRecord, AFieldChangedInOneWorldReadsItsDefaultInTheNext) {
  // This screen and these settings differ from the fixture's starting state, so the checks below
  // also show that the new world forgets what Init remembered, not just the field values.
  Constant::Init(1920, 1080, SettingsFrom(kGoodSettings));
  for (const auto& d : kIntDefaults) *d.field = d.value + 7777;
  for (const auto& d : kFloatDefaults) *d.field = d.value + 3.0f;
  for (const auto& d : kBoolDefaults) *d.field = !d.value;
  for (const auto& d : kTextDefaults) *d.field = "changed";
  Constant::FishTypeHP_EasyMode[3] = {90, 91};
  Constant::FishTypeHP_HardMode[21] = {92, 93};
  Constant::fishShootedScore[5] = 4;
  // The row is copied after it has grown. If the default row has n entries, row6 has n + 1, and
  // the last check holds only if the new world brings the row back to n. That way the test need
  // not know n.
  Constant::party[6].push_back(1);
  const std::vector<std::int32_t> row6 = Constant::party[6];

  FreshWorld();

  ExpectDefaults();
  EXPECT_EQ(Constant::m_HotLine, "");
  EXPECT_EQ(Constant::trivexURL, "");
  EXPECT_EQ(Constant::trivex_key, "");
  // The reference screen scales its two axes differently, 0.75 against about 0.78, so a mix-up of
  // width and height would show here. It would not on a 1920 by 1080 screen, where both ratios are
  // 1.5.
  EXPECT_EQ(Constant::Ratio_Width, 0.75f);
  EXPECT_EQ(Constant::Ratio_Height, 560.0f / 720.0f);
  EXPECT_EQ(Constant::FishTypeHP_EasyMode[3], (std::array<std::int32_t, 2>{2, 5}));
  EXPECT_EQ(Constant::FishTypeHP_HardMode[21], (std::array<std::int32_t, 2>{100, 200}));
  EXPECT_EQ(Constant::fishShootedScore[5], 0);
  EXPECT_EQ(Constant::party[6].size() + 1, row6.size());
}

TEST_F(ConstantRecord, ScreenRatiosComeFromTheScreenGivenToInitAndSurviveResets) {
  engine::LogCapture log;
  Constant::Init(1920, 1080, SettingsFrom(kGoodSettings));
  // The ratios are taken against 1280 by 720: 1920 / 1280 and 1080 / 720 both give 1.5.
  EXPECT_EQ(Constant::Ratio_Width, 1.5f);
  EXPECT_EQ(Constant::Ratio_Height, 1.5f);

  // Spoiling the ratio first proves that the reset works it out again from the remembered screen
  // instead of leaving it as it was.
  Constant::Ratio_Width = 9.0f;
  Constant::ResetForTests();
  EXPECT_EQ(Constant::Ratio_Width, 1.5f);
  EXPECT_EQ(Constant::Ratio_Height, 1.5f);
  EXPECT_FALSE(log.contains("screen size"));
}

TEST_F(ConstantRecord, AnUnusableScreenSizeWarnsAndScalesAsTheReferenceScreen) {
  // One bad side is enough to discard both. For 1280 by -720 the width alone would give 1.0, yet
  // 0.75 is expected.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{1280, -720}, std::pair{-1, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // A new capture for each size keeps the warning of an earlier one from satisfying this check.
    engine::LogCapture log;
    Constant::Init(w, h, SettingsFrom(kGoodSettings));
    EXPECT_TRUE(log.contains("screen size")) << log.text();
    EXPECT_EQ(Constant::Ratio_Width, 0.75f);
    EXPECT_EQ(Constant::Ratio_Height, 560.0f / 720.0f);
  }
}

TEST_F(ConstantRecord, InitTakesTheHotLineAndCardServiceFromTheSettings) {
  engine::LogCapture log;
  Constant::Init(1280, 720, SettingsFrom(kGoodSettings));
  EXPECT_EQ(Constant::m_HotLine, "0900123456");
  EXPECT_EQ(Constant::trivexURL, "https://card.example/charge?");
  EXPECT_EQ(Constant::trivex_key, "AB12CD34");
  // An empty log rules out a warning of any kind, about the screen as well as the settings.
  EXPECT_EQ(log.text(), "");

  // After Init, a reset returns to the values from the settings and not to the empty text of a
  // process that never ran it.
  Constant::m_HotLine = "changed";
  Constant::ResetForTests();
  EXPECT_EQ(Constant::m_HotLine, "0900123456");
  EXPECT_EQ(Constant::trivex_key, "AB12CD34");
}

TEST_F(ConstantRecord, InitSetsTheDefaultsOverWhateverWasThere) {
  // One text, one number and one table entry stand for the record here; the tests above go through
  // it field by field.
  Constant::m_UserType = "user";
  Constant::m_PosBuyID = 12;
  Constant::FishTypeHP_EasyMode[0] = {90, 91};
  engine::LogCapture log;
  Constant::Init(1280, 720, SettingsFrom(kGoodSettings));
  EXPECT_EQ(Constant::m_UserType, "demo");
  EXPECT_EQ(Constant::m_PosBuyID, -100);
  EXPECT_EQ(Constant::FishTypeHP_EasyMode[0][1], 2);
}

// The warningKey includes its JSON quotes, so the log has to name the key as it is written in the
// settings.
struct BadSettingsCase {
  const char* json;
  const char* warningKey;
  const char* secret;  // a value that must not reach the log
};

TEST_F(ConstantRecord, MissingOrMalformedSettingsWarnWithoutShowingSecrets) {
  // The first three cases each leave out one key. The others give the key as a number, end the URL
  // without "?", write the key in lower case, and make it nine characters long. The remaining
  // entries of each case are well formed, so the warning can be tied to the one that is not.
  const BadSettingsCase cases[] = {
      {R"({"trivexURL": "https://c.example/?", "trivexKey": "AB12CD34"})", "\"hotLine\"", ""},
      {R"({"hotLine": "1", "trivexKey": "AB12CD34"})", "\"trivexURL\"", ""},
      {R"({"hotLine": "1", "trivexURL": "https://c.example/?"})", "\"trivexKey\"", ""},
      {R"({"hotLine": "1", "trivexURL": "https://c.example/?", "trivexKey": 12345678})", "\"trivexKey\"", ""},
      {R"({"hotLine": "1", "trivexURL": "https://c.example/charge", "trivexKey": "AB12CD34"})", "\"trivexURL\"",
       ""},
      {R"({"hotLine": "1", "trivexURL": "https://c.example/?", "trivexKey": "ab12cd34"})", "\"trivexKey\"",
       "ab12cd34"},
      {R"({"hotLine": "1", "trivexURL": "https://c.example/?", "trivexKey": "AB12CD345"})", "\"trivexKey\"",
       "AB12CD345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    engine::LogCapture log;
    Constant::Init(1280, 720, SettingsFrom(c.json));
    EXPECT_TRUE(log.contains(c.warningKey)) << log.text();
    // An empty string occurs in every text, so the search makes sense only for a case that has a
    // value to hide.
    if (*c.secret) {
      EXPECT_FALSE(log.contains(c.secret)) << log.text();
    }
  }
}

TEST(ConstantEnumerations, HoldTheirFixedValues) {
  const std::pair<const char*, std::int32_t> kinds[] = {
      {"Unknow", Constant::Unknow},   {"FishDied", Constant::FishDied},       {"UpLevel", Constant::UpLevel},
      {"ThanTai", Constant::ThanTai}, {"LiXi", Constant::LiXi},               {"ShootBullet", Constant::ShootBullet},
      {"Spin", Constant::Spin},
  };
  // Matched to kinds by position, so both lists must keep the same order and length. The values
  // jump from 1 to 3: without a value of its own, an enumerator that follows FishDied would become
  // 2 and shift those counted on from it.
  const std::int32_t expected[] = {0, 1, 3, 4, 5, 6, 7};
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(kinds[i].second, expected[i]) << kinds[i].first;
    EXPECT_NE(kinds[i].second, 2) << kinds[i].first << ": no kind has the value 2";
  }

  // The score positions share their numbers with the seats, so a change to one set has to be made
  // in the other.
  EXPECT_EQ(Constant::ScoreDownLeft, Constant::DownLeft);
  EXPECT_EQ(Constant::ScoreDownRight, Constant::DownRight);
  EXPECT_EQ(Constant::ScoreTopLeft, Constant::TopLeft);
  EXPECT_EQ(Constant::ScoreTopRight, Constant::TopRight);
  EXPECT_EQ(Constant::DownLeft, 0);
  EXPECT_EQ(Constant::TopRight, 3);

  // These are separate numberings that each start at 0, so normalFish equals numRow and a value
  // alone does not tell which set it belongs to.
  EXPECT_EQ(Constant::numRow, 0);
  EXPECT_EQ(Constant::numColumn, 1);
  EXPECT_EQ(Constant::speed, 2);
  EXPECT_EQ(Constant::direction, 3);
  EXPECT_EQ(Constant::delayTime, 4);
  EXPECT_EQ(Constant::normalFish, 0);
  EXPECT_EQ(Constant::bossFish, 1);
}

TEST(ConstantEnumerations, CompileTimeConstantsMatchTheServerAndTheTable) {
  // The expected values are written out instead of being computed from other constants, so
  // changing one of them in Constant has to be repeated here.
  EXPECT_EQ(Constant::Version, 170);
  EXPECT_STREQ(Constant::Platform, "Android");
  EXPECT_STREQ(Constant::FromStore, "Google");
  // The f suffix matters: 7.41 has no exact binary form, so a float holding it would not equal the
  // double literal 7.41.
  EXPECT_EQ(Constant::Gun_Left, -7.41f);
  EXPECT_EQ(Constant::Gun_Right, 7.41f);
  EXPECT_EQ(Constant::totalGunType, 14);
  EXPECT_EQ(Constant::totalFishType, 22);
  EXPECT_EQ(Constant::maxFish, 30);
  EXPECT_EQ(Constant::maxBulletShooted, 9);
  EXPECT_EQ(Constant::detectPlayerIdle, 2.0f);
  EXPECT_EQ(Constant::timeFullPower, 2);
  EXPECT_EQ(Constant::TimeDragonAppear, 6.0f);
}

}  // namespace
