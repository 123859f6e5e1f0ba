#include "net/data_service.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "net/account_replies.h"
#include "net/account_text.h"
#include "net/kept_requests.h"
#include "net/login_load.h"
#include "net/pending_transfers.h"
#include "net/request_screens_port.h"
#include "net/sent_submissions.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "state/constant.h"

namespace {

RequestScreensPort& Screens() { return engine::Ports::Get<RequestScreensPort>(); }

void Show(std::int32_t type, const std::string& text) { Screens().showMessage(type, false, text); }

// A reply that cannot be read is reported, but never over the message of a running balance
// operation: that message holds back score submissions until the operation's own reply comes.
void ShowBadReply() {
  const std::int32_t current = Screens().messageCurrent();
  if (current == ServerReply::kMessageTransferCoin) return;
  Show(ServerReply::kMessageUnkow, ServerReply::ServerErrorText());
}

std::int32_t Subtract(std::int32_t counter, std::int32_t accepted) {
  const std::int64_t rest = static_cast<std::int64_t>(counter) - accepted;
  if (rest > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (rest < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rest);
}

// The acknowledgement's 25 integers, in the order of the reply's description.
enum AckKey : std::size_t {
  kScore, kRatio, kRatioDelta, kFishRatio, kFishMax, kScoreForce, kScoreForceReal, kAIControlMode,
  kForceDied, kForceAlive, kScoreGotFish, kTaskID, kTaskType, kTaskScore, kTaskScoreMain, kTaskTimes,
  kTaskScoreStart, kRunningTimes, kRunningScore, kTaskRatio, kIParamEx50, kIParamEx51, kScoreSpent,
  kScoreGot, kBullet, kAckKeyCount
};
constexpr std::array<const char*, kAckKeyCount> kAckKeys = {
    "Score", "Ratio", "RatioDelta", "FishRatio", "FishMax", "ScoreForce", "ScoreForceReal", "AIControlMode",
    "ForceDied", "ForceAlive", "ScoreGotFish", "TaskID", "TaskType", "TaskScore", "TaskScoreMain", "TaskTimes",
    "TaskScoreStart", "RunningTimes", "RunningScore", "TaskRatio", "IParamEx50", "IParamEx51", "ScoreSpent",
    "ScoreGot", "Bullet"};

// An acknowledgement that cannot be read changes nothing and shows nothing: it arrives in the
// middle of play, and a message there would stop the cannon until the user closes it. The counters
// stay and go again, grown, with the next submission.
void OnSaveStore(const void* request, bool isError, const std::string& response) {
  // What this submission carried bounds what its acknowledgement may take off the counters.
  const SentSubmissions::Counts sent = SentSubmissions::Take(request).value_or(SentSubmissions::Counts{});
  if (isError) return;
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) return ServerReply::Diagnostic("the score acknowledgement could not be read");
  switch (*code) {
    case ServerReply::kServerMessage:
      return Show(ServerReply::kMessageStopServer, ServerReply::Text(*reply, "Message"));
    case ServerReply::kAccountBusy:
      return Show(ServerReply::kMessageAccountBusy, ServerReply::kOtherElsewhereText);
    case ServerReply::kNeedNewVersion:
      return Show(ServerReply::kMessageNeedNewVersion, ServerReply::kNewVersionText);
    default:
      break;
  }
  std::array<std::int32_t, kAckKeyCount> v{};
  for (std::size_t i = 0; i < kAckKeyCount; ++i) {
    std::optional<std::int32_t> value = reply->GetInt32(kAckKeys[i]);
    if (!value) return ServerReply::Diagnostic(std::string("the score acknowledgement lacks ") + kAckKeys[i]);
    v[i] = *value;
  }
  if (*code == ServerReply::kSuccess) {
    Constant::Ratio = v[kRatio];
    Constant::RatioBackup = v[kRatio];
    Constant::RatioDelta = v[kRatioDelta];
    Constant::m_FishRatio = v[kFishRatio];
    Constant::m_FishMax = v[kFishMax];
    Constant::m_ScoreForce = v[kScoreForce];
    Constant::m_ScoreForceReal = v[kScoreForceReal];
    Constant::m_AIControlMode = v[kAIControlMode];
    Constant::m_TaskID = v[kTaskID];
    Constant::m_TaskType = v[kTaskType];
    Constant::m_TaskScore = v[kTaskScore];
    Constant::m_TaskScoreMain = v[kTaskScoreMain];
    Constant::m_TaskScoreStart = v[kTaskScoreStart];
    Constant::m_TaskTimes = v[kTaskTimes];
    Constant::m_RunningTimes = v[kRunningTimes];
    Constant::m_RunningScore = v[kRunningScore];
    Constant::m_TaskRatio = v[kTaskRatio];
    Constant::m_IParamEx50 = v[kIParamEx50];
    Constant::m_IParamEx51 = v[kIParamEx51];
    // Subtracted, not zeroed: what was gained or spent while the submission was on its way stays
    // counted for the next one.
    // A count accepted outside 0..what was sent is the server's fault and takes nothing off.
    const struct {
      AckKey key;
      std::int32_t sent;
      std::int32_t& counter;
    } counts[] = {{kScoreSpent, sent.ScoreSpent, Constant::m_ScoreSpent}, {kScoreGot, sent.ScoreGot, Constant::m_ScoreGot},
                  {kBullet, sent.Bullet, Constant::m_Bullet},             {kForceDied, sent.ForceDied, Constant::m_ForceDied},
                  {kForceAlive, sent.ForceAlive, Constant::m_ForceAlive}, {kScoreGotFish, sent.ScoreGotFish, Constant::m_ScoreGotFish}};
    for (const auto& c : counts) {
      if (SentSubmissions::Fits(v[c.key], c.sent)) {
        c.counter = Subtract(c.counter, v[c.key]);
      } else {
        SentSubmissions::WarnOnce(kAckKeys[c.key], v[c.key], c.sent);
      }
    }
    Constant::m_MicroLastCheckScoreMin = 0;
    Constant::m_MicroLastCheckScoreMax = 0;
  } else if (*code == 2 && Constant::m_UserType == "demo") {
    // The balance first: the spin-count report carries it.
    Constant::SetScoreUser(v[kScore], ServerReply::kOtherServer);
    PendingTransfers::NoteServerBalance(v[kScore]);
    PlayerController::setPlayerSpin(0);
    Constant::m_PlayerScoreSavePoint = v[kScore];
  }
}

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The reply to the refresh of the balance (a login of the session's account, sent while a
// transfer's outcome was unknown): the server's balance settles the unsettled transfers, the new
// session's id is kept, and the held score submission goes out. Anything else leaves the transfers
// unsettled and the submission held, to be tried again after the submission interval; nothing is
// shown, the play goes on.
void OnBalanceRefresh(bool isError, const std::string& response) {
  auto fail = [](const char* why) {
    PendingTransfers::RefreshFailed();
    engine::Log::Warning(std::string("the balance could not be learnt again after a transfer of unknown outcome (") +
                         why + "); the score is reported once it is");
  };
  // A login meanwhile loaded the balance: the refresh's answer is out of date.
  if (PendingTransfers::RefreshStale() || PendingTransfers::Unsettled() == 0) return PendingTransfers::RefreshFailed();
  if (isError) return fail("network error");
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) return fail("unreadable reply");
  if (*code != ServerReply::kSuccess) return fail("refused");
  std::optional<LoginLoad::Values> values = LoginLoad::Read(*reply, DataService::m_RequestLogin);
  if (!values) return fail("unreadable reply");
  if (AccountText::ToLower(values->UserName) != AccountText::ToLower(Constant::m_UserName)) {
    return fail("another account");
  }
  // A transfer sent since may be in the server's balance or not: learn it again once that one's
  // reply has come.
  if (PendingTransfers::InFlight()) return fail("a transfer on its way");
  const std::int32_t before = PlayerController::getPlayerScore();
  const PendingTransfers::Settled settled = PendingTransfers::SettleWithServerBalance(values->Score, before);
  SessionStore::SetLoginID(values->LoginID, values->UserName);
  Constant::SubmitScoreID = 0;
  Constant::m_SubmitRuning = values->SubmitRuning;
  // What comes back of the transfers the server never took, then the server's own difference.
  if (settled.givenBack > 0) Constant::SetScoreUser(Clamp32(before + settled.givenBack), ServerReply::kOtherRefund);
  Constant::SetScoreUser(Clamp32(settled.balance), ServerReply::kOtherServer);
  Constant::m_PlayerScoreSavePoint = Clamp32(settled.balance);
  if (PendingTransfers::ResumeSubmission()) Screens().resumeSubmission();
}

void OnCheckNetwork(bool isError) {
  if (!isError) return;
  if (GameUpdate::m_NetworkConnection) Show(ServerReply::kMessageLostConnect, ServerReply::kNetworkErrorText);
  GameUpdate::m_NetworkConnection = false;
}

void OnUpdateRatio(bool isError, const std::string& response) {
  if (isError) return;
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) return ShowBadReply();
  if (*code == ServerReply::kNeedNewVersion) return Show(ServerReply::kMessageUnkow, ServerReply::kNewVersionText);
  const std::optional<std::int32_t> score = reply->GetInt32("Score");
  const std::optional<std::int32_t> ratio = reply->GetInt32("Ratio");
  if (!score || !ratio) return ShowBadReply();
  if (*code == ServerReply::kSuccess) Constant::Ratio = *ratio;
}

void OnCheckAuthorization(engine::Engine& engine, bool isError, const std::string& response) {
  if (isError) return;
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) return ShowBadReply();
  if (*code == 1) Screens().fadeToMainMenu(engine);
}

}  // namespace

void DataService::DefaultLoadScene(engine::Engine& engine, const std::string& scene) { engine.LoadScene(scene); }

void DataService::onReceivedResponse(engine::Engine& engine, std::int32_t requestID, bool isError,
                                     const std::string& response, const void* request) {
  if (requestID != m_RequestCheckNetwork) {
    // The gateway's reply is not JSON: its card numbers have no names to redact by.
    const std::string shown = requestID == m_RequestCardCharge ? std::string("(not logged)") : response;
    ServerReply::Diagnostic("WWW! onReceivedResponse - requestID: " + std::to_string(requestID) + "   isError:" +
                            ServerReply::FlagText(isError) + "   response:" + shown);
  }
  switch (requestID) {
    case m_RequestLogin:
      if (PendingTransfers::IsRefresh(request)) {
        OnBalanceRefresh(isError, response);
        break;
      }
      [[fallthrough]];
    case m_RequestCreateAccount: {
      LoginLoad::Client client;
      client.isMenu = false;
      client.showMessage = [](std::int32_t type, const std::string& text) { Show(type, text); };
      client.loadScene = [&engine](const std::string& scene) { DefaultLoadScene(engine, scene); };
      LoginLoad::onAccountResponse(client, requestID, isError, response, engine.time().FrameClockMs());
      break;
    }
    case m_RequestSaveStore:
      OnSaveStore(request, isError, response);
      break;
    case m_RequestCheckNetwork:
      OnCheckNetwork(isError);
      break;
    case m_RequestUpdateRatio:
      OnUpdateRatio(isError, response);
      break;
    case m_RequestCheckAuthorization:
      OnCheckAuthorization(engine, isError, response);
      break;
    case m_RequestChangePass:
      AccountReplies::onChangePass(isError, response);
      break;
    case m_RequestTransferCoin:
      AccountReplies::onTransferCoin(request, isError, response);
      break;
    case m_RequestCardCharge:
      AccountReplies::onCardCharge(engine, isError, response);
      break;
    case m_RequestReceiveCard:
      AccountReplies::onReceiveCard(isError, response);
      break;
    case m_RequestTopWeek:
    case m_RequestTopMonth:
      AccountReplies::onTopList(requestID, isError, response);
      break;
    default:
      break;  // no branch: the tracking requests expect no answer
  }
}

std::shared_ptr<engine::HttpRequest> DataService::PostKept(std::int32_t requestID, std::string url, Fields fields,
                                                           bool withCookie) {
  if (!isActiveAndEnabled()) return nullptr;
  engine::HttpHeaders headers;
  if (withCookie) {
    if (std::optional<std::string> cookie = cookieHeader()) headers.emplace_back("Cookie", std::move(*cookie));
  }
  std::shared_ptr<engine::HttpRequest> request =
      engine().http().PostForm(std::move(url), std::move(fields), std::move(headers));
  KeptRequests::Await(engine(), request, requestID);
  return request;
}

std::shared_ptr<engine::HttpRequest> DataService::GetKept(std::int32_t requestID, std::string url) {
  if (!isActiveAndEnabled()) return nullptr;
  std::shared_ptr<engine::HttpRequest> request = engine().http().Get(std::move(url));
  KeptRequests::Await(engine(), request, requestID);
  return request;
}

DataService* DataService::getScript(engine::Engine& engine) {
  engine::GameObject* object = engine.Find(kSceneObject);
  return object ? object->GetComponentInChildren<DataService>() : nullptr;
}

std::optional<std::string> DataService::cookieHeader() const {
  if (Constant::isDebugMode) return std::nullopt;
  return SessionStore::CookieHeader(SessionStore::GameCookie());
}

void DataService::storeCookie(const std::string& cookie) { SessionStore::SetGameCookie(cookie); }

void DataService::dispatch(std::int32_t requestID, bool isError, const std::string& response,
                           const void* request) {
  onReceivedResponse(engine(), requestID, isError, response, request);
}
