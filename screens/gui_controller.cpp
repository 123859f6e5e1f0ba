/*
 * Sends the interface's requests and decides when they may go. The button handlers read the page's
 * input fields, have AccountRequest build a body and pass it to PostLogin or Post, which look up
 * the scene's request client and put the body in one form field. submitCurrentScore first passes a
 * chain of checks, ending with HoldForTransfers, and then copies the session counters from
 * Constant into a request. The submission and probe checks share clocks in GameUpdate and keep the
 * last request of each kind in a static, so pacing does not depend on which controller instance is
 * live.
 */
#include "screens/gui_controller.h"

#include <limits>
#include <string_view>

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/wired_name.h"
#include "net/account_request.h"
#include "net/account_text.h"
#include "net/card_charge.h"
#include "net/pending_transfers.h"
#include "screens/gui_sell_card_controller.h"
#include "net/data_service.h"
#include "net/device_identity.h"
#include "net/kept_requests.h"
#include "net/mm_data_service.h"
#include "net/request_envelope.h"
#include "net/sent_submissions.h"
#include "net/server_config.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/util.h"

// The static references in the class bind to the members of this one object. It may be assigned
// to, but its members must stay where they are, or names such as GuiController::me would refer to
// something else.
GuiController::Statics GuiController::statics_;

namespace {

// The account fields of the main menu's login and new-account pages.
const engine::WiredName kUserLoginField{{"MainMenu"}, "inputUserLogin"};
const engine::WiredName kPassLoginField{{"MainMenu"}, "inputPassLogin"};
const engine::WiredName kNewUserField{{"MainMenu"}, "inputUser"};
const engine::WiredName kNewPassField{{"MainMenu"}, "inputPass"};
const engine::WiredName kNewTelField{{"MainMenu"}, "inputTel"};

// Stops at the largest 32-bit value: 2147483646 becomes 2147483647 and then stays there, because
// overflowing a signed integer is undefined behaviour.
void Increment(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}


}  // namespace

void GuiController::LoadSettings(const engine::Settings& settings) {
  // Each pair ties a settings key to the static it fills, so both keys get the same check.
  for (auto [key, target] : {std::pair<const char*, std::string*>{"guestPassword", &guestPassword},
                             std::pair<const char*, std::string*>{"probeURL", &probeURL}}) {
    // A key that is present but holds empty text warns just like a missing one. Loading goes on
    // after the warning in either case.
    if (!settings.Has(key) || settings.GetString(key).empty()) {
      engine::Log::Warning(std::string("the settings give no text \"") + key + "\"");
    }
    *target = settings.GetString(key);
  }
  // The social and store links are optional: without one the button does nothing useful.
  storeURL = settings.GetString("storeURL");
  facebookAppURL = settings.GetString("socialAppURL");
  facebookURL = settings.GetString("socialWebURL");
  CardCharge::LoadSettings(settings);
}

void GuiController::DefaultLoadScene(engine::Engine& engine, const std::string& scene) { engine.LoadScene(scene); }

// Assigns into the existing object instead of replacing it, so the class's static references stay
// valid and read the start values afterwards.
void GuiController::ResetForTests() { statics_ = Statics{}; }

void GuiController::InitString() { ServerConfig::Load(engine().resources()); }

RequestClient* GuiController::dataService() const {
  // The play scene's client is tried first, so it wins if a scene holds both.
  if (DataService* client = DataService::getScript(engine())) return client;
  return MMDataService::getScript(engine());
}


bool GuiController::Post(std::int32_t requestID, const std::string& body) {
  // True means that a request object was made; it says nothing about a reply. Callers that need to
  // follow the request use PostRequest and keep the pointer.
  return PostRequest(requestID, body) != nullptr;
}

std::shared_ptr<engine::HttpRequest> GuiController::PostRequest(std::int32_t requestID, const std::string& body) {
  RequestClient* client = dataService();
  if (!client) {
    engine::Log::Warning("the scene has no request client; request " + std::to_string(requestID) + " is not sent");
    return nullptr;
  }
  return client->POST(RequestEnvelope::RequestURL(requestID), {{RequestEnvelope::kFormField, body}});
}

void GuiController::PostLogin(const std::string& body) {
  RequestClient* client = dataService();
  if (!client) {
    engine::Log::Warning("the scene has no request client; the login is not sent");
    return;
  }
  // Named and guest logins both leave through here under the same request id, so the body alone
  // tells them apart.
  client->POST_LOGIN(RequestEnvelope::RequestURL(DataService::m_RequestLogin), {{RequestEnvelope::kFormField, body}});
}

// ---- Login and account creation ----

void GuiController::onClickMainMenuLogin() {
  if (Constant::isDebugMode) {
    DefaultLoadScene(engine(), "game");
    return;
  }
  const std::string name = AccountText::ToLower(InputText(kUserLoginField));
  const std::string pass = InputText(kPassLoginField);
  const std::string body = AccountRequest::Login(name, pass);
  PostLogin(body);
  // Notes the lower-cased name, the same one the body carries, with the password as typed. The
  // guest login makes no such note.
  SessionStore::NoteLoginSent(name, pass);
  ServerReply::Diagnostic("=====================onClickMainMenuLogin:" + body);
  showMessage(m_MessageUnkow, true, AccountText::kWaitingText);
}

void GuiController::onClickMainMenuGuest() {
  const std::string body = AccountRequest::GuestLogin(DeviceIdentity::UniqueIdentifier(), guestPassword);
  PostLogin(body);
  ServerReply::Diagnostic("=====================onClickMainMenuGuest:" + body);
  showMessage(m_MessageUnkow, true, AccountText::kWaitingText);
}

void GuiController::onClickMainMenuNewAccount() {
  if (gameObject().scene().name() == "MainMenu" && Constant::isSupBuilding) {
    onClickMainMenuGuest();
    return;
  }
  // Closing comes first because it hides the new-account panel too; in the other order the page
  // would vanish as soon as it opened.
  closeAllGui();
  SetActive(guiCreateAccount, true);
}

void GuiController::onClickMainMenuNewAccountClose() {
  closeAllGui();
  if (gameObject().scene().name() == "MainMenu") SetActive(guiLogin, true);
}

void GuiController::onClickMainMenuNewAccountOK() {
  std::string name = InputText(kNewUserField);
  const std::string pass = InputText(kNewPassField);
  const std::string tel = InputText(kNewTelField);
  const AccountRequest::Parent parent = AccountRequest::NewAccountParent(Constant::m_UserType);
  // The prefix is added before the checks, so they judge the full name. With parent "ab", a typed
  // "joe" becomes "ab.joe": 6 characters, which passes the length check although "joe" alone would
  // be too short.
  if (Constant::isSupBuilding && Constant::m_UserType == "friend") name = parent.name + "." + name;

  const std::size_t nameLength = AccountText::Length(name);
  const bool masterBuild = Constant::isSupBuilding && Constant::m_UserType == "master";
  // A master build accepts 1 to 14 characters, every other case 4 to 14, so a two-letter name
  // passes only in a master build.
  const bool nameLengthBad = masterBuild ? (nameLength == 0 || nameLength > 14) : (nameLength < 4 || nameLength > 14);
  const std::size_t passLength = AccountText::Length(pass);
  const std::size_t telLength = AccountText::Length(tel);
  const char* refusal = nullptr;
  std::string refusalText;
  if (AccountText::HasSpecialCharacter(name)) {
    refusal = AccountText::kNameSpecialText;
  } else if (nameLengthBad) {
    refusal = AccountText::kNameLengthText;
  } else if (passLength < 4 || passLength > 14) {
    refusal = AccountText::kPasswordLengthText;
  } else if (telLength < 9 || telLength > 14) {
    // This text includes the typed number, so it is built here and refusal stays null. The copy
    // after the chain then leaves it alone.
    refusalText = std::string(AccountText::kTelephoneText) + tel;
  } else if (!Util::isNameValid(name)) {
    refusal = AccountText::kNameExistsText;
  }
  if (refusal) refusalText = refusal;
  if (!refusalText.empty()) {
    showMessage(m_MessageUnkow, false, refusalText);
    return;
  }

  // The page must close before the waiting message is shown, since closing hides the message panel
  // as well.
  onClickMainMenuNewAccountClose();
  const std::string body = AccountRequest::NewAccount(name, pass, tel, parent);
  Post(DataService::m_RequestCreateAccount, body);
  SessionStore::NoteLoginSent(name, pass);
  ServerReply::Diagnostic("=====================onClickMainMenuNewAccountOK:" + body);
  showMessage(m_MessageUnkow, true, AccountText::kWaitingText);
}

// ---- Score submission, network probe and tracking ----

void GuiController::submitCurrentScore(bool forceSave, std::int32_t ScoreAdded) {
  if (m_MessageCurrent == m_MessageTransferCoin) {
    // Nothing goes while a balance operation runs; a forced submission (leaving, the background,
    // the program's end) goes once that operation's reply has come.
    if (forceSave) PendingTransfers::HoldSubmission();
    return;
  }
  const std::int32_t score = PlayerController::getPlayerScore();
  // The lock lets an empty balance be reported once. A score of 0 locks and sends; a second call
  // at 0 returns at the next line; a later score of 50 unlocks and submissions resume.
  if (score > 0) Constant::isLockSubmitScore = false;
  if (Constant::isLockSubmitScore) return;
  const bool empty = score < 1;
  if (empty) forceSave = true;
  const std::int64_t now = engine().time().FrameClockMs();
  // The interval is widened to 64 bits before it is multiplied into milliseconds, so it cannot
  // overflow. The comparison is strict: with an interval of 30 seconds, 30000 ms after the last
  // submission still waits and 30001 ms goes.
  if (!forceSave && now - GameUpdate::m_lasTimeSubmit <= static_cast<std::int64_t>(Constant::TimeSubmitSave) * 1000) {
    return;
  }
  // One periodic submission at a time: the counters wait and go, grown, with the next one.
  if (!forceSave && m_submissionInFlight && !m_submissionInFlight->isDone()) return;
  if (HoldForTransfers(now)) return;
  // The lock, the clock and the counters change only after the hold check. Locking earlier would
  // make a held submission of an empty balance be refused when it is tried again.
  if (empty) Constant::isLockSubmitScore = true;
  GameUpdate::m_lasTimeSubmit = now;
  // Raised before the body is built, so the request carries the new numbers.
  Increment(Constant::SubmitScoreID);
  Increment(Constant::m_SubmitRuning);

  engine::Json data;
  data.Set("UserName", Constant::m_UserName);
  data.Set("UserType", Constant::m_UserType);
  data.Set("SessionID", SessionStore::LoginID());
  data.Set("SubmitScoreID", Constant::SubmitScoreID);
  data.Set("typeGun", PlayerController::typeGun);
  data.Set("ScoreStart", Constant::m_PlayerScoreStartSession);
  data.Set("currentScore", score);
  data.Set("ScoreAdded", ScoreAdded);
  data.Set("RatioStart", Constant::RatioStart);
  // The names cross here: "Ratio" carries RatioBackup, while Constant::Ratio goes out as
  // "RatioMicro".
  data.Set("Ratio", Constant::RatioBackup);
  data.Set("RatioMicro", Constant::Ratio);
  data.Set("ScoreSpent", Constant::m_ScoreSpent);
  data.Set("ScoreGot", Constant::m_ScoreGot);
  data.Set("Bullet", Constant::m_Bullet);
  data.Set("ScoreLevelCurrent", Constant::m_ScoreLevelCurrent);
  data.Set("IParamEx01", Constant::m_IParamEx01);
  data.Set("IParamEx07", Constant::m_IParamEx07);
  data.Set("IParamEx08", Constant::m_IParamEx08);
  data.Set("TaskID", Constant::m_TaskID);
  data.Set("TaskType", Constant::m_TaskType);
  data.Set("TaskScore", Constant::m_TaskScore);
  data.Set("TaskScoreMain", Constant::m_TaskScoreMain);
  data.Set("TaskTimes", Constant::m_TaskTimes);
  data.Set("TaskScoreStart", Constant::m_TaskScoreStart);
  data.Set("RunningTimes", Constant::m_RunningTimes);
  data.Set("RunningScore", Constant::m_RunningScore);
  data.Set("TaskRatio", Constant::m_TaskRatio);
  data.Set("BulletCount", Constant::m_BulletCount);
  data.Set("BulletPower", Constant::m_BulletPower);
  data.Set("CurentLevel", Constant::GetCurrentLevel());
  data.Set("ScoreForceReal", Constant::m_ScoreForceReal);
  data.Set("ScoreForce", Constant::m_ScoreForce);
  data.Set("FishRatio", Constant::m_FishRatio);
  data.Set("FishMax", Constant::m_FishMax);
  data.Set("AIControlMode", Constant::m_AIControlMode);
  data.Set("ForceDied", Constant::m_ForceDied);
  data.Set("ForceAlive", Constant::m_ForceAlive);
  data.Set("ScoreGotFish", Constant::m_ScoreGotFish);
  data.Set("IParamEx50", Constant::m_IParamEx50);
  data.Set("IParamEx51", Constant::m_IParamEx51);
  data.Set("SubmitRuning", Constant::m_SubmitRuning);
  data.Set("PosBuyID", Constant::m_PosBuyID);
  data.Set("PosBuyScore", Constant::m_PosBuyScore);
  if (std::shared_ptr<engine::HttpRequest> request =
          PostRequest(DataService::m_RequestSaveStore, RequestEnvelope::Build(Constant::M3, data))) {
    // Records the counter values that went into this body, keyed by the request's address, because
    // the live counters can grow before the reply. This must precede the move below, which leaves
    // the local pointer empty.
    SentSubmissions::Add(request.get(), {Constant::m_ScoreSpent, Constant::m_ScoreGot, Constant::m_Bullet,
                                         Constant::m_ForceDied, Constant::m_ForceAlive, Constant::m_ScoreGotFish});
    m_submissionInFlight = std::move(request);
    ++submissionsSent;
    PendingTransfers::NoteServerBalance(score);
  }
}

// Holds while a transfer is in flight, lets the submission go when nothing is unsettled or no
// credentials are known, and otherwise holds and makes sure one balance refresh is running.
bool GuiController::HoldForTransfers(std::int64_t now) {
  // A transfer on its way: its reply sends the held submission.
  if (PendingTransfers::InFlight()) {
    PendingTransfers::HoldSubmission();
    return true;
  }
  if (PendingTransfers::Unsettled() == 0) return false;
  const std::optional<SessionStore::Credentials> credentials = SessionStore::SessionCredentials();
  // Without a login to learn the balance by, the transfer stays deducted until the next login.
  if (!credentials) return false;
  // Marked before the refresh is looked at, so the submission is remembered whether a refresh is
  // already running, starts now or cannot be started.
  PendingTransfers::HoldSubmission();
  if (PendingTransfers::RefreshInFlight()) return true;
  // The refresh paces like a submission: a server that does not answer is asked again only after
  // the interval.
  GameUpdate::m_lasTimeSubmit = now;
  std::shared_ptr<engine::HttpRequest> request =
      engine().http().PostForm(RequestEnvelope::RequestURL(DataService::m_RequestLogin),
                               {{RequestEnvelope::kFormField, AccountRequest::Login(credentials->userName,
                                                                                   credentials->password)}});
  // Without a request the submission is still held. The clock has already moved, so an unforced
  // call tries again only after the interval.
  if (!request) return true;
  // The refresh is registered by address while the pointer is still owned here; the next line
  // hands ownership to KeptRequests.
  PendingTransfers::BeginRefresh(request.get());
  KeptRequests::Await(engine(), std::move(request), DataService::m_RequestLogin);
  return true;
}

void GuiController::CheckNetwork(bool forceCheck) {
  const std::int64_t now = engine().time().FrameClockMs();
  if (!forceCheck &&
      now - GameUpdate::m_lastTimeCheckConnect <= static_cast<std::int64_t>(Constant::TimeCheckNetwork) * 1000) {
    return;
  }
  // A probe still on its way answers for this one too.
  if (m_probeInFlight && !m_probeInFlight->isDone()) return;
  // The return above leaves the clock untouched, so once a slow probe ends, the next check may go
  // at once if the interval has passed.
  if (!Constant::isDebugMode) {
    if (RequestClient* client = dataService()) {
      m_probeInFlight = client->GET(probeURL + "?RequestID=" + std::to_string(DataService::m_RequestCheckNetwork));
    }
  }
  // Moves on even when no client was found, so a scene without one is not searched again until the
  // interval has passed, unless a check is forced.
  GameUpdate::m_lastTimeCheckConnect = now;
}

void GuiController::onTrackingCardCharge(const std::string& CardType, std::int32_t CardAmount,
                                         const std::string& ErrorCode, const std::string& LogInfo,
                                         std::int32_t gotScore) {
  Post(DataService::m_RequestTrackingCardCharge,
       CardCharge::TrackingBody(CardType, CardAmount, ErrorCode, LogInfo, gotScore));
}

// ScoreCurrent is read at the moment of the call, so it includes the bonus only if the caller has
// already added it to the player's score.
void GuiController::onTrackingLevelUp(std::int32_t ScoreBonus, std::int32_t LevelCurrent) {
  engine::Json data;
  data.Set("UserName", Constant::m_UserName);
  data.Set("ScoreCurrent", PlayerController::getPlayerScore());
  data.Set("SessionID", SessionStore::LoginID());
  data.Set("ScoreBonus", ScoreBonus);
  data.Set("LevelCurrent", LevelCurrent);
  data.Set("UserType", Constant::m_UserType);
  Post(DataService::m_RequestTrackingLevelUp, RequestEnvelope::Build(Constant::M9, data));
}

// Built like the level-up report but with its own envelope key and request id. Post's result is
// dropped, so a report that cannot be sent is not tried again here.
void GuiController::onSubmitSpinCount(std::int32_t SpinCount) {
  engine::Json data;
  data.Set("UserName", Constant::m_UserName);
  data.Set("ScoreCurrent", PlayerController::getPlayerScore());
  data.Set("SessionID", SessionStore::LoginID());
  data.Set("SpinCount", SpinCount);
  data.Set("UserType", Constant::m_UserType);
  Post(DataService::m_RequestSubmitSpin, RequestEnvelope::Build(Constant::M10, data));
}
