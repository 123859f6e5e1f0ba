#include "net/login_load.h"

#include "net/pending_transfers.h"

#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

constexpr const char* kBuiltInReply = "{\"ResponseCode\":\"0\"}";

// Empty parts are kept, so the result has one part more than there are separators: "5||7" gives
// "5", "" and "7", and an empty text gives one empty part. The parts are views into the caller's
// text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// nullopt in `table` with true: the text does not have 44 or 45 parts and the table stays.
// false: a part that must be an integer is not one.
bool ReadHitPoints(const std::string& text, std::optional<LoginLoad::HitPoints>& table) {
  const std::vector<std::string_view> parts = Split(text, '|');
  // 22 rows of two numbers need 44 parts. A 45th is accepted, as a trailing separator produces,
  // and is never parsed.
  if (parts.size() != 44 && parts.size() != 45) {
    table.reset();
    return true;
  }
  // Filled locally and assigned only at the end, so a bad number halfway leaves the output
  // untouched. Row i takes parts 2i and 2i + 1: row 3, for example, reads parts 6 and 7.
  LoginLoad::HitPoints rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < 2; ++k) {
      std::optional<std::int32_t> v = engine::Json::ParseInt32(parts[2 * i + k]);
      if (!v) return false;
      rows[i][k] = *v;
    }
  }
  table = rows;
  return true;
}

bool IsParentType(const std::string& userType) { return userType == "friend" || userType == "master"; }

}  // namespace

std::string LoginLoad::LockedText() {
  return "Đăng nhập không thành công.\nTài khoản của bạn đã bị khóa. Xin vui lòng liên lạc tới số điện thoại " +
         Constant::m_HotLine + " để biết thêm chi tiết.";
}

namespace {

// The server's intervals, in seconds, are raised to this: an interval of 0 or less would send a
// request every frame.
constexpr std::int32_t kMinIntervalSeconds = 5;

// With the minimum of 5, a value of 0 or -20 becomes 5 and is logged, while 5 and 30 pass
// unchanged.
std::int32_t SaneInterval(const char* name, std::int32_t seconds) {
  if (seconds >= kMinIntervalSeconds) return seconds;
  engine::Log::Warning(std::string("the server's ") + name + " of " + std::to_string(seconds) + " s is raised to " +
                       std::to_string(kMinIntervalSeconds) + " s");
  return kMinIntervalSeconds;
}

}  // namespace

std::optional<LoginLoad::Values> LoginLoad::Read(const engine::Json& reply, std::int32_t requestID) {
  if (!reply.isObject()) return std::nullopt;
  Values v;
  bool ok = true;
  // A missing or non-integer key only clears the flag; reading carries on and the single check
  // after the last number rejects the reply. A new number key therefore has to be read before that
  // check.
  auto number = [&](const char* key, std::int32_t& out) {
    if (std::optional<std::int32_t> value = reply.GetInt32(key)) {
      out = *value;
    } else {
      ok = false;
    }
  };
  number("Score", v.Score);
  number("LoginID", v.LoginID);
  number("Ratio", v.Ratio);
  number("RatioAuto", v.RatioAuto);
  number("RatioDelta", v.RatioDelta);
  number("TimeSubmitSave", v.TimeSubmitSave);
  number("TimeUpdateRatio", v.TimeUpdateRatio);
  number("TimeCheckNetwork", v.TimeCheckNetwork);
  number("TransferMinScore", v.TransferMinScore);
  number("TransferTotalScoreNeed", v.TransferTotalScoreNeed);
  number("TransferKeepRemaing", v.TransferKeepRemaing);
  number("ServerTime", v.ServerTime);
  number("ScoreLevel", v.ScoreLevel);
  number("LevelUpBonus", v.LevelUpBonus);
  number("LevelUpDelta", v.LevelUpDelta);
  number("FishMax", v.FishMax);
  number("FishRatio", v.FishRatio);
  number("ScoreForce", v.ScoreForce);
  number("IParamEx01", v.IParamEx01);
  number("IParamEx07", v.IParamEx07);
  number("IParamEx08", v.IParamEx08);
  number("IParamEx50", v.IParamEx50);
  number("IParamEx51", v.IParamEx51);
  number("TaskID", v.TaskID);
  number("TaskType", v.TaskType);
  number("TaskScore", v.TaskScore);
  number("TaskScoreMain", v.TaskScoreMain);
  number("TaskTimes", v.TaskTimes);
  number("TaskScoreStart", v.TaskScoreStart);
  number("RunningTimes", v.RunningTimes);
  number("RunningScore", v.RunningScore);
  number("TaskRatio", v.TaskRatio);
  number("TransferLevelNeed", v.TransferLevelNeed);
  number("TypeFishData", v.TypeFishData);
  number("SpinCount", v.SpinCount);
  // For a new account these three fields keep their default of 0, and Apply tests the same request
  // id before writing them, so those zeros never overwrite the current settings.
  if (requestID == kRequestLogin) {
    number("SubmitRuning", v.SubmitRuning);
    number("PosBuyID", v.PosBuyID);
    number("PosBuyScore", v.PosBuyScore);
  }
  if (!ok) return std::nullopt;

  // Text keys do not affect the result, unlike the numbers above: a reply without them can still
  // log the user in.
  v.UserType = ServerReply::Name(reply, "UserType");
  v.UserName = ServerReply::Name(reply, "UserName");
  v.MessageToUser = ServerReply::Text(reply, "MessageToUser");
  v.ParentName = ServerReply::Name(reply, "ParentName");
  v.func = reply.GetText("func");
  v.version = reply.GetText("version");
  v.merchant_id = reply.GetText("merchant_id");
  v.merchant_account = reply.GetText("merchant_account");
  v.merchant_password = reply.GetText("merchant_password");
  // The tables are checked with the rest, so that a bad part never leaves half a table written.
  if (!ReadHitPoints(reply.GetText("FishTypeHP_EasyMode"), v.FishTypeHP_EasyMode)) return std::nullopt;
  if (!ReadHitPoints(reply.GetText("FishTypeHP_HardMode"), v.FishTypeHP_HardMode)) return std::nullopt;
  return v;
}

void LoginLoad::Apply(const Values& v, std::int32_t requestID, std::int64_t nowMs, bool sendSpinReport) {
  SessionStore::SetLoginID(v.LoginID, v.UserName);
  SessionStore::LoginLoaded(v.UserName);
  if (v.UserType == "user") {
    Util::SetStringToStorage(Constant::STORE_USER_TYPE_SUCCESS, v.UserType);
    Util::SetStringToStorage(Constant::STORE_LAST_LOGIN_SUCCESS, v.UserName);
  }
  Constant::m_UserType = v.UserType;
  Constant::m_UserName = v.UserName;
  // The server's balance; the change is tallied as the server's.
  Constant::SetScoreUser(v.Score, ServerReply::kOtherServer);
  // The balance is the server's again: no transfer is owed any more.
  PendingTransfers::SettleAtLogin(v.Score);
  Constant::m_PlayerScoreSavePoint = v.Score;
  Constant::m_PlayerScoreStartSession = v.Score;

  Constant::SubmitScoreID = 0;
  Constant::Ratio = v.Ratio;
  Constant::RatioBackup = v.Ratio;
  Constant::RatioStart = v.Ratio;
  Constant::RatioAuto = v.RatioAuto;
  Constant::RatioDelta = v.RatioDelta;
  Constant::TimeSubmitSave = SaneInterval("TimeSubmitSave", v.TimeSubmitSave);
  Constant::TimeUpdateRatio = SaneInterval("TimeUpdateRatio", v.TimeUpdateRatio);
  Constant::TimeCheckNetwork = SaneInterval("TimeCheckNetwork", v.TimeCheckNetwork);
  Constant::m_TransferMinScore = v.TransferMinScore;
  Constant::m_TransferTotalScoreNeed = v.TransferTotalScoreNeed;
  Constant::m_TransferKeepRemaing = v.TransferKeepRemaing;
  Constant::m_MessageToUser = v.MessageToUser;
  Constant::m_ServerTime = v.ServerTime;
  Constant::m_ScoreLevelStart = v.ScoreLevel;
  Constant::m_ScoreLevelCurrent = v.ScoreLevel;
  Constant::m_LevelUpBonus = v.LevelUpBonus;
  Constant::m_LevelUpDelta = v.LevelUpDelta;
  Constant::m_FishMax = v.FishMax;
  Constant::m_FishRatio = v.FishRatio;
  Constant::m_ScoreForce = v.ScoreForce;
  Constant::m_IParamEx01 = v.IParamEx01;
  Constant::m_IParamEx07 = v.IParamEx07;
  Constant::m_IParamEx08 = v.IParamEx08;
  Constant::m_IParamEx50 = v.IParamEx50;
  Constant::m_IParamEx51 = v.IParamEx51;
  Constant::m_TaskID = v.TaskID;
  Constant::m_TaskType = v.TaskType;
  Constant::m_TaskScore = v.TaskScore;
  Constant::m_TaskScoreMain = v.TaskScoreMain;
  Constant::m_TaskTimes = v.TaskTimes;
  Constant::m_TaskScoreStart = v.TaskScoreStart;
  Constant::m_RunningTimes = v.RunningTimes;
  Constant::m_RunningScore = v.RunningScore;
  Constant::m_TaskRatio = v.TaskRatio;
  Constant::m_TransferLevelNeed = v.TransferLevelNeed;
  if (requestID == kRequestLogin) {
    Constant::m_SubmitRuning = v.SubmitRuning;
    Constant::m_PosBuyID = v.PosBuyID;
    Constant::m_PosBuyScore = v.PosBuyScore;
  }
  Constant::m_ParentName = v.ParentName;
  Constant::m_TypeFishData = v.TypeFishData;
  Constant::func = v.func;
  Constant::version = v.version;
  Constant::merchant_id = v.merchant_id;
  Constant::merchant_account = v.merchant_account;
  Constant::merchant_password = v.merchant_password;
  if (v.FishTypeHP_EasyMode) Constant::FishTypeHP_EasyMode = *v.FishTypeHP_EasyMode;
  if (v.FishTypeHP_HardMode) Constant::FishTypeHP_HardMode = *v.FishTypeHP_HardMode;
  Constant::m_BulletCount = 0;
  Constant::m_BulletPower = 0;

  if (requestID == kRequestLogin) {
    PlayerController::setPlayerSpin(v.SpinCount, false);
  } else {
    PlayerController::setPlayerSpin(0, sendSpinReport);
  }

  GameUpdate::m_NetworkConnection = true;
  GameUpdate::m_lastTimeCheckConnect = nowMs;
  GameUpdate::m_lasTimeSubmit = nowMs;
}

void LoginLoad::onAccountResponse(const Client& client, std::int32_t requestID, bool isError,
                                  const std::string& response, std::int64_t nowMs) {
  // A client may leave either callback empty; the outcome is then handled without a message or
  // without a scene load.
  auto show = [&](std::int32_t type, const std::string& text) {
    if (client.showMessage) client.showMessage(type, text);
  };
  // In debug mode this covers a new account on both clients but a login only on the menu's, so a
  // login from the play scene still needs a real reply. It also lets the request get past the
  // network-error check below.
  const bool builtIn =
      Constant::isDebugMode && (requestID == kRequestCreateAccount || (requestID == kRequestLogin && client.isMenu));
  if (isError && !builtIn) {
    show(ServerReply::kMessageUnkow, ServerReply::kNetworkErrorText);
    return;
  }
  std::optional<engine::Json> reply = engine::Json::Parse(builtIn ? std::string(kBuiltInReply) : response);
  // Text that is not JSON and JSON without a usable code both end up as an empty code, so one
  // check handles them.
  std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) {
    show(ServerReply::kMessageUnkow, ServerReply::ServerErrorText());
    return;
  }
  const bool login = requestID == kRequestLogin;
  switch (*code) {
    case ServerReply::kSuccess: {
      // The user type tested here is that of the session already running, as Apply has not run
      // yet. A "friend" or "master" who creates an account stays logged in as before and just sees
      // the confirmation. The test comes before Read, so this reply need not carry any login
      // values.
      if (!login && IsParentType(Constant::m_UserType)) {
        show(ServerReply::kMessageUnkow, kAccountMadeText);
        return;
      }
      std::optional<Values> values = Read(*reply, requestID);
      if (!values) {
        // The built-in reply of debug mode never completes a load, and is no fault of a server.
        if (!builtIn) show(ServerReply::kMessageUnkow, ServerReply::ServerErrorText());
        return;
      }
      // The last argument is true only for a new account made from the play scene; a login, or the
      // menu's client, sends no spin report.
      Apply(*values, requestID, nowMs, !login && !client.isMenu);
      // The scene is requested after Apply so that it starts with the new session's state.
      if (client.loadScene) client.loadScene("game");
      return;
    }
    // Codes 1 and 2 mean different things for the two requests: 1 is a locked account at login but
    // a taken name at creation, and 2 is wrong credentials or too many accounts.
    case 1:
      show(ServerReply::kMessageUnkow, login ? LockedText() : std::string(kNameTakenText));
      return;
    case 2:
      show(ServerReply::kMessageUnkow, login ? kWrongLoginText : kTooManyAccountsText);
      return;
    case ServerReply::kNeedNewVersion:
      show(ServerReply::kMessageNeedNewVersion,
           client.isMenu ? ServerReply::kNewVersionMenuText : ServerReply::kNewVersionText);
      return;
    case ServerReply::kAccountBusy:
      // The message type changes along with the text here: only a login is reported as a busy
      // account, while a creation gets the general type.
      if (login) {
        show(ServerReply::kMessageAccountBusy, ServerReply::kLoginElsewhereText);
      } else {
        show(ServerReply::kMessageUnkow, kOperationErrorText);
      }
      return;
    case ServerReply::kServerMessage:
      show(ServerReply::kMessageStopServer, ServerReply::Text(*reply, "Message"));
      return;
    default:
      show(ServerReply::kMessageUnkow, ServerReply::ServerErrorText());
      return;
  }
}
