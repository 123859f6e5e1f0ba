/*
 * Turns server replies about passwords, point transfers, card top-ups, card exchanges and top
 * lists into on-screen messages and balance changes. The handlers check the transport error, parse
 * the reply and then act on its code; a reply that cannot be read changes no balance. The
 * transfer, top-up and exchange handlers each wrap an inner function with many early returns, so
 * that PendingTransfers is asked about a held-back score submission however that function ends.
 * The balance lives in Constant and PlayerController, while transfers with an open outcome stay
 * with PendingTransfers until they are settled.
 */
#include "net/account_replies.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "net/account_screens_port.h"
#include "net/card_charge.h"
#include "net/card_history.h"
#include "net/data_service.h"
#include "net/pending_transfers.h"
#include "net/request_envelope.h"
#include "net/request_screens_port.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// What a card reply may put into the history or on screen: a card type, value, PIN or serial is
// short; a longer text is cut at a character boundary.
constexpr std::size_t kMaxCardText = 64;

// The limit counts bytes, so the cut may fall inside a UTF-8 character. If a two-byte character
// fills bytes 63 and 64, text[64] is a continuation byte (10xxxxxx); end steps back to 63 and the
// character is dropped whole.
std::string Bounded(std::string text) {
  if (text.size() <= kMaxCardText) return text;
  std::size_t end = kMaxCardText;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

void Show(std::int32_t type, const std::string& text) {
  engine::Ports::Get<RequestScreensPort>().showMessage(type, false, text);
}

void ShowServerError() { Show(ServerReply::kMessageUnkow, ServerReply::ServerErrorText()); }

void CloseAllGui() { engine::Ports::Get<AccountScreensPort>().closeAllGui(); }

// Callers add in 64 bits and narrow here, so a sum above 2147483647 stops at that maximum instead
// of overflowing, and a negative value becomes 0.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The user's balance set to `score`, on the seat too, with the save point (no submission asked for);
// the change is tallied under `kind`.
void SetBalance(std::int64_t score, std::string_view kind) {
  const std::int32_t value = Clamp32(score);
  Constant::m_PlayerScoreSavePoint = value;
  Constant::SetScoreUser(value, kind);
}

// The common codes of the replies that know them: 1000, 2000 and 3000. True when one was shown.
bool ShowCommonCode(std::int32_t code, const engine::Json& reply, const char* newVersionText) {
  switch (code) {
    case ServerReply::kNeedNewVersion:
      Show(ServerReply::kMessageUnkow, newVersionText);
      return true;
    case ServerReply::kAccountBusy:
      Show(ServerReply::kMessageAccountBusy, ServerReply::kOtherElsewhereText);
      return true;
    case ServerReply::kServerMessage:
      Show(ServerReply::kMessageStopServer, ServerReply::Text(reply, "Message"));
      return true;
    default:
      return false;
  }
}

void Track(engine::Engine& engine, std::string_view cardType, std::int32_t amount, std::string_view code,
           std::string_view logInfo, std::int32_t points) {
  // Looked up on each call, since the client belongs to the scene. Without one only the report is
  // lost; the caller still shows its message, and points already credited stay.
  DataService* client = DataService::getScript(engine);
  if (!client) {
    engine::Log::Warning("the scene has no request client; the top-up report (request 111) is not sent");
    return;
  }
  client->POST(RequestEnvelope::RequestURL(DataService::m_RequestTrackingCardCharge),
               {{RequestEnvelope::kFormField, CardCharge::TrackingBody(cardType, amount, code, logInfo, points)}});
}

// A success of either service: the points and spins of the card's value, reported and shown. A
// value outside the table credits nothing and is reported and shown as a failure.
void Credit(engine::Engine& engine, const std::string& cardType, const std::string& amount,
            const std::string& successCode) {
  // The value is looked up before anything changes, so an unknown one leaves score, spins and
  // session start untouched.
  const std::optional<CardCharge::Credit> credit = CardCharge::CreditFor(amount);
  if (!credit) {
    Track(engine, cardType, 0, CardCharge::kUnknownAmountCode, CardCharge::TrackingRecord(false, amount), 0);
    Show(ServerReply::kMessageUnkow, std::string(AccountReplies::kChargeFailedText) + CardCharge::kUnknownAmountCode +
                                         "\n" + CardCharge::kUnknownAmountText);
    return;
  }
  const std::int32_t score = Clamp32(static_cast<std::int64_t>(PlayerController::getPlayerScore()) + credit->points);
  Constant::SetScoreUser(score, ServerReply::kOtherTopUp);
  if (Constant::isBonusExtraSpin && credit->spins > 0) {
    PlayerController::setPlayerSpin(Clamp32(static_cast<std::int64_t>(PlayerController::getPlayerSpin()) + credit->spins));
  }
  // The session's starting score rises by the same points, so a top-up does not count as winnings.
  // With a start of 1000 and a score of 1500, 200 points give 1200 and 1700, still 500 apart.
  Constant::m_PlayerScoreStartSession =
      Clamp32(static_cast<std::int64_t>(Constant::m_PlayerScoreStartSession) + credit->points);
  Constant::m_PosBuyID = Constant::m_SubmitRuning;
  Constant::m_PosBuyScore = credit->points;
  // The table lookup above works on the text, but the report wants a number; a value that does not
  // parse is reported as 0 and the points are credited all the same.
  Track(engine, cardType, engine::Json::ParseInt32(amount).value_or(0), successCode,
        CardCharge::TrackingRecord(true, amount), credit->points);
  Show(ServerReply::kMessageUnkow, AccountReplies::ChargeDoneText(amount, credit->points));
}

void OnServiceReply(engine::Engine& engine, const std::string& response) {
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  // Valid JSON that is not an object, such as a bare number or an array, is refused too, because
  // the fields are read by name.
  if (!reply || !reply->isObject()) return ShowServerError();
  const std::string status = Bounded(reply->GetText("status"));
  const std::string amount = Bounded(reply->GetText("amount"));
  if (status == "1") return Credit(engine, "", amount, "0");
  // Success, status "1", is reported under code "0". A failing status "0" is therefore renamed
  // "9999" before the report and the text lookup, or the two results would carry the same code.
  const std::string code = status == "0" ? "9999" : status;
  Track(engine, "", 0, code, CardCharge::TrackingRecord(false, amount), 0);
  const auto known = DataService::listServerZKError.find(code);
  const char* text = known != DataService::listServerZKError.end() ? known->second : CardCharge::kUnknownStatusText;
  Show(ServerReply::kMessageUnkow, std::string(AccountReplies::kChargeFailedText) + code + "\n" + text);
}

void OnGatewayReply(engine::Engine& engine, const std::string& response) {
  const std::vector<std::string> fields = CardCharge::SplitReply(response);
  // Fields 0, 5 and 10 are indexed directly below and the whole list goes to GatewayLogInfo, so a
  // short reply must stop here.
  if (fields.size() < 13) return ShowServerError();
  const std::string code = Bounded(fields[0]);
  const std::string cardType = Bounded(fields[5]);
  const std::string amount = Bounded(fields[10]);
  if (code == "00") return Credit(engine, cardType, amount, "00");
  Track(engine, cardType, 0, code, CardCharge::GatewayLogInfo(fields), 0);
  std::string text = std::string(AccountReplies::kChargeFailedText) + code;
  const std::optional<std::int32_t> n = engine::Json::ParseInt32(code);
  // The bounds guard the index into m_error: a code that parses to 7 through 20 gets a second line
  // with its text, while 21 or a code that is no number is shown alone.
  if (n && *n >= 7 && *n <= 20) text += std::string("\n") + DataService::m_error[static_cast<std::size_t>(*n)];
  Show(ServerReply::kMessageUnkow, text);
}

}  // namespace

std::string AccountReplies::ChargeDoneText(std::string_view amount, std::int32_t points) {
  return "Nạp thẻ thành công: $" + std::string(amount) + "\nTài khoản của bạn vừa mới công thêm: " +
         std::to_string(points) + " điểm";
}

std::string AccountReplies::CardDoneText(std::string_view type, std::string_view amount, std::string_view pin,
                                         std::string_view serial) {
  return "Đổi thẻ thành công\nLoai thẻ:" + std::string(type) + "\nMệnh Giá:" + std::string(amount) +
         kCardSecretsMarker + std::string(pin) + "\nSố CardSerial:" + std::string(serial);
}

void AccountReplies::onChangePass(bool isError, const std::string& response) {
  if (isError) return Show(ServerReply::kMessageUnkow, ServerReply::kNetworkErrorText);
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  // An unparsable reply and one without a code both end as an empty optional, so the single test
  // below covers the two, and *reply is valid after it.
  const std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) return ShowServerError();
  switch (*code) {
    case ServerReply::kSuccess:
      // The stored session is updated only once the server has confirmed the change; the other
      // outcomes leave it alone and do not close the dialogs.
      SessionStore::PasswordChanged();
      CloseAllGui();
      return Show(ServerReply::kMessageUnkow, kChangePassDoneText);
    case 1:
      return Show(ServerReply::kMessageUnkow, kChangePassFailedText);
    case ServerReply::kNeedNewVersion:
      return Show(ServerReply::kMessageUnkow, ServerReply::kNewVersionText);
    case ServerReply::kServerMessage:
      return Show(ServerReply::kMessageStopServer, ServerReply::Text(*reply, "Message"));
    default:
      return ShowServerError();  // 2000 included
  }
}

void AccountReplies::onTransferCoin(const void* request, bool isError, const std::string& response) {
  TransferReply(request, isError, response);
  // A score submission held back while the transfer was on its way goes now (or, when the outcome
  // is unknown, after the balance has been learnt again).
  if (PendingTransfers::ResumeSubmission()) engine::Ports::Get<RequestScreensPort>().resumeSubmission();
}

// The request pointer is only the key by which PendingTransfers finds the transfer. There are
// three outcomes: unknown keeps the points off the balance, accepted finishes the transfer, and
// refused gives the points back.
void AccountReplies::TransferReply(const void* request, bool isError, const std::string& response) {
  if (isError) {
    // The server may or may not have taken it: the points stay off the balance, owed until the next
    // acknowledgement or login settles them with the server's balance.
    PendingTransfers::MarkUnsettled(request);
    return Show(ServerReply::kMessageUnkow, ServerReply::kNetworkErrorText);
  }
  CloseAllGui();
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  const std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  // Score is required although its value is not used here: a reply without it is not trusted as an
  // answer, so the transfer counts as unsettled and nothing is refunded. Testing code first also
  // ensures that reply holds a value.
  if (!code || !reply->GetInt32("Score")) {
    PendingTransfers::MarkUnsettled(request);
    return ShowServerError();
  }
  if (*code == ServerReply::kSuccess) {
    PendingTransfers::Accepted(request);
    return Show(ServerReply::kMessageUnkow, kTransferDoneText);
  }
  // Done before the switch, so every refusal code refunds, including one the switch does not know.
  // The balance changes only if Take still yields an amount: with 700 left and 300 taken back,
  // balance and save point both become 1000.
  if (const std::optional<std::int64_t> refund = PendingTransfers::Take(request)) {
    SetBalance(static_cast<std::int64_t>(PlayerController::getPlayerScore()) + *refund, ServerReply::kOtherRefund);
  }
  switch (*code) {
    case 1: return Show(ServerReply::kMessageUnkow, kTransferNoUserText);
    case 2: return Show(ServerReply::kMessageUnkow, kTransferNoScoreText);
    case 3: return Show(ServerReply::kMessageUnkow, kTransferElsewhereText);
    case 4: return Show(ServerReply::kMessageUnkow, kTransferMaintenanceText);
    case 5: return Show(ServerReply::kMessageUnkow, kTransferRetryText);
    default:
      if (!ShowCommonCode(*code, *reply, ServerReply::kNewVersionText)) ShowServerError();
  }
}

void AccountReplies::onCardCharge(engine::Engine& engine, bool isError, const std::string& response) {
  CardChargeReply(engine, isError, response);
  // A forced submission held back while the top-up ran goes now.
  if (PendingTransfers::ResumeSubmission()) engine::Ports::Get<RequestScreensPort>().resumeSubmission();
}

void AccountReplies::CardChargeReply(engine::Engine& engine, bool isError, const std::string& response) {
  // Returns before CloseAllGui, unlike ReceiveCardReply, which closes the screens even on a
  // network error.
  if (isError) return Show(ServerReply::kMessageUnkow, ServerReply::kNetworkErrorText);
  CloseAllGui();
  // The two services answer in different formats, a JSON object or a list of fields, so the flag
  // must still match the service the request was sent to.
  if (Constant::isZKServer) {
    OnServiceReply(engine, response);
  } else {
    OnGatewayReply(engine, response);
  }
}

void AccountReplies::onReceiveCard(bool isError, const std::string& response) {
  ReceiveCardReply(isError, response);
  // A forced submission held back while the card exchange ran goes now.
  if (PendingTransfers::ResumeSubmission()) engine::Ports::Get<RequestScreensPort>().resumeSubmission();
}

void AccountReplies::ReceiveCardReply(bool isError, const std::string& response) {
  CloseAllGui();
  if (isError) return Show(ServerReply::kMessageUnkow, ServerReply::kNetworkErrorText);
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  const std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  if (!code) return ShowServerError();
  switch (*code) {
    case ServerReply::kSuccess: {
      const std::optional<std::int32_t> score = reply->GetInt32("Score");
      // Checked before the card is decrypted or recorded, so a success without a balance changes
      // neither the score nor the history.
      if (!score) return ShowServerError();
      const std::string type = Bounded(reply->GetText("CardType"));
      const std::string amount = Bounded(reply->GetText("CardAmount"));
      // Decryption comes before the cut: shortening the ciphertext first could make it
      // undecipherable.
      const std::string pin = Bounded(Util::DecryptString(reply->GetText("CardPin")));
      const std::string serial = Bounded(Util::DecryptString(reply->GetText("CardSerial")));
      // Score is the server's whole balance after the exchange, not a difference, so it replaces
      // the local score. PendingTransfers is told the same clamped value.
      Constant::SetScoreUser(Clamp32(*score), ServerReply::kOtherExchange);
      PendingTransfers::NoteServerBalance(Clamp32(*score));
      // Stored before the message is shown, so the PIN and serial do not depend on the player
      // keeping that message open.
      CardHistory::Append(type, pin, serial, amount);
      return Show(ServerReply::kMessageUnkow, CardDoneText(type, amount, pin, serial));
    }
    case 1:
      return Show(ServerReply::kMessageUnkow, kCardNoScoreText);
    case 2:
      return Show(ServerReply::kMessageUnkow, std::string(kCardSoldOutText) + Constant::m_HotLine + ".");
    default:
      // Codes without a case here are first tried as common ones; what remains is shown as a
      // server error.
      if (!ShowCommonCode(*code, *reply, ServerReply::kNewVersionCardText)) ShowServerError();
  }
}

void AccountReplies::onTopList(std::int32_t requestID, bool isError, const std::string& response) {
  if (isError) return Show(ServerReply::kMessageUnkow, ServerReply::kNetworkErrorText);
  std::optional<engine::Json> reply = engine::Json::Parse(response);
  const std::optional<std::int32_t> code = reply ? ServerReply::ResponseCode(*reply) : std::nullopt;
  // Every other code, the common ones included, gets the same failure text; the order of the test
  // keeps an empty code from being dereferenced.
  if (!code || *code != ServerReply::kSuccess) return Show(ServerReply::kMessageUnkow, kTopListFailedText);
  const std::string data = reply->GetJsonText("data");
  ServerReply::Diagnostic("strData: " + data);
  // The port takes 0 for the weekly list and 1 for any other request, so a further kind of list
  // would arrive as 1 unless this choice is extended.
  engine::Ports::Get<AccountScreensPort>().parseTopInfo(requestID == DataService::m_RequestTopWeek ? 0 : 1, data);
}
