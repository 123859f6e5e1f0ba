#include "tests/support/dev_game_server.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/crypto.h"
#include "engine/json.h"

namespace testsupport {
namespace {

ScriptedReply JsonReply(const engine::Json& body) {
  ScriptedReply reply;
  reply.body = body.Dump();
  return reply;
}

// The "data" object of a request's envelope (the form field "jsonString").
engine::Json RequestData(const ReceivedRequest& request) {
  auto it = request.form.find("jsonString");
  // A missing field and text that is not JSON both end as Null, so the handlers see a request
  // without data rather than a failure.
  if (it == request.form.end()) return engine::Json::Null();
  std::optional<engine::Json> envelope = engine::Json::Parse(it->second);
  return envelope ? envelope->Get("data") : engine::Json::Null();
}

engine::Json Code(int code) {
  engine::Json reply;
  reply.Set("ResponseCode", std::to_string(code));
  return reply;
}

ScriptedReply NotServed() {
  engine::Json reply = Code(3000);
  reply.Set("Message", "Máy chủ phát triển chưa làm việc này.");
  return JsonReply(reply);
}

}  // namespace

DevGameServer::DevGameServer() {
  for (int id : {100, 101, 102}) {
    server_.Handle(std::to_string(id), [this, id](const ReceivedRequest& request) { return AccountReply(request, id); });
  }
  server_.Handle("103", [this](const ReceivedRequest& request) { return Submission(request); });
  for (int id : {111, 112, 113}) server_.ReplyTo(std::to_string(id), JsonReply(Code(0)));
  server_.Handle("106", [this](const ReceivedRequest& request) { return Transfer(request); });
  server_.Handle("114", [this](const ReceivedRequest& request) { return CardExchange(request); });
  for (const char* id : {"115", "116"}) server_.Handle(id, [this](const ReceivedRequest&) { return TopList(); });
  for (int id : {105, 108, 109, 110, 117}) server_.ReplyTo(std::to_string(id), NotServed());
  ScriptedReply ok;
  ok.body = "ok";
  server_.ReplyToPath("/probe", ok);
}

// The server is the last member and so is destroyed first: its thread has ended before the
// accounts and the mutex that the handlers use go away.
DevGameServer::~DevGameServer() = default;

std::string DevGameServer::url() const { return server_.url(); }

std::string DevGameServer::ConfigText() const { return ConfigText(server_.url()); }

std::string DevGameServer::ConfigText(const std::string& domain) {
  engine::Json config;
  config.Set("domain", domain);
  config.Set("STORE_LOGIN_ID", "STORE_LOGIN_ID");
  for (const char* key : {"M1", "M2", "M3", "M4", "M5", "M7", "M8", "M9", "M10"}) {
    std::string code = key;
    // Turns the key into its code: "M10" gives "m10".
    code[0] = 'm';
    config.Set(key, code);
  }
  return config.Dump();
}

std::string DevGameServer::SettingsText(const std::string& shipped) {
  std::optional<engine::Json> settings = engine::Json::Parse(shipped);
  if (!settings || !settings->isObject()) return "";
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cipher_passphrase_ = settings->GetText("cipherPassphrase");
    cipher_salt_ = settings->GetText("cipherSalt");
    cipher_iv_ = settings->GetText("cipherIV");
  }
  settings->Set("probeURL", server_.url() + "/probe");
  return settings->Dump();
}

void DevGameServer::LoseTransferReplies(LostTransferReply lost) {
  std::lock_guard<std::mutex> lock(mutex_);
  lost_transfer_reply_ = lost;
}

std::int32_t DevGameServer::Balance(const std::string& userName) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accounts_.find(userName);
  return it == accounts_.end() ? -1 : it->second.balance;
}

ScriptedReply DevGameServer::AccountReply(const ReceivedRequest& request, std::int32_t requestId) {
  const engine::Json data = RequestData(request);
  const std::string name = data.GetText("UserName");
  const std::string pass = data.GetText("Pass");
  if (name.empty()) return JsonReply(Code(2));
  // Held to the end, because player refers into the map and its fields go into the reply.
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accounts_.find(name);
  if (requestId == 101) {
    if (it != accounts_.end()) return JsonReply(Code(1));  // the name is taken
    // Balance and login id take the defaults of Player, so the account starts with 100000 points.
    it = accounts_.emplace(name, Player{pass, "user"}).first;
  } else if (it == accounts_.end()) {
    // A guest (the login of user type "demo") is made at its first login; an account needs its
    // creation first.
    if (data.GetText("UserType") != "demo") return JsonReply(Code(2));
    it = accounts_.emplace(name, Player{pass, "demo"}).first;
  } else if (it->second.password != pass) {
    return JsonReply(Code(2));
  }
  Player& player = it->second;
  // Each login replaces the id of the one before. If a first login gets 1001 and a second 1002, a
  // submission with SessionID 1001 is refused from then on.
  player.loginId = ++next_login_id_;

  engine::Json r = Code(0);
  r.Set("UserType", player.type);
  r.Set("UserName", name);
  r.Set("Score", std::to_string(player.balance));
  r.Set("LoginID", std::to_string(player.loginId));
  const std::pair<const char*, const char*> values[] = {
      {"Ratio", "70"}, {"RatioAuto", "70"}, {"RatioDelta", "5"}, {"TimeSubmitSave", "30"},
      {"TimeUpdateRatio", "180"}, {"TimeCheckNetwork", "20"}, {"TransferMinScore", "1000"},
      {"TransferTotalScoreNeed", "2000"}, {"TransferKeepRemaing", "3000"}, {"MessageToUser", ""},
      {"ServerTime", "0"}, {"ScoreLevel", "0"}, {"LevelUpBonus", "1000"}, {"LevelUpDelta", "100"},
      {"FishMax", "100"}, {"FishRatio", "100"}, {"ScoreForce", "0"}, {"IParamEx01", "0"}, {"IParamEx07", "0"},
      {"IParamEx08", "0"}, {"IParamEx50", "0"}, {"IParamEx51", "0"}, {"TaskID", "0"}, {"TaskType", "0"},
      {"TaskScore", "0"}, {"TaskScoreMain", "0"}, {"TaskTimes", "0"}, {"TaskScoreStart", "0"},
      {"RunningTimes", "0"}, {"RunningScore", "0"}, {"TaskRatio", "0"}, {"TransferLevelNeed", "1"},
      {"SubmitRuning", "0"}, {"PosBuyID", "0"}, {"PosBuyScore", "0"}, {"ParentName", ""}, {"TypeFishData", "1"},
      {"SpinCount", "0"}, {"func", ""}, {"version", ""}, {"merchant_id", ""}, {"merchant_account", ""},
      {"merchant_password", ""},
      // No table of hit points: the game keeps its built-in ones.
      {"FishTypeHP_EasyMode", ""}, {"FishTypeHP_HardMode", ""}};
  for (const auto& [key, value] : values) r.Set(key, value);
  return JsonReply(r);
}

ScriptedReply DevGameServer::Submission(const ReceivedRequest& request) {
  const engine::Json data = RequestData(request);
  const std::string name = data.GetText("UserName");
  const std::optional<std::int32_t> score = data.GetInt32("currentScore");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = accounts_.find(name);
    // An empty optional compares unequal to a login id, so a request without SessionID is refused
    // like one with an old id; a missing score is refused too, before *score is read.
    if (it == accounts_.end() || !score || data.GetInt32("SessionID") != it->second.loginId) {
      return JsonReply(Code(2000));  // someone else holds the account now
    }
    it->second.balance = *score;
  }
  engine::Json r = Code(0);
  r.Set("Score", std::to_string(*score));
  for (const char* key : {"Ratio", "FishRatio", "FishMax", "ScoreForce", "ScoreForceReal", "AIControlMode",
                          "TaskID", "TaskType", "TaskScore", "TaskScoreMain", "TaskTimes", "TaskScoreStart",
                          "RunningTimes", "RunningScore", "TaskRatio", "IParamEx50", "IParamEx51"}) {
    // Echoes the client's own values, with 0 where GetInt32 finds none.
    r.Set(key, std::to_string(data.GetInt32(key).value_or(0)));
  }
  // Set after the loop, which has put Ratio at 0 when the request lacks it; the default here is
  // 70, as in the login reply.
  r.Set("Ratio", std::to_string(data.GetInt32("Ratio").value_or(70)));
  r.Set("RatioDelta", "5");
  // Everything counted is taken: the client subtracts it.
  for (const char* key : {"ForceDied", "ForceAlive", "ScoreGotFish", "ScoreSpent", "ScoreGot", "Bullet"}) {
    r.Set(key, std::to_string(data.GetInt32(key).value_or(0)));
  }
  return JsonReply(r);
}

ScriptedReply DevGameServer::Transfer(const ReceivedRequest& request) {
  const engine::Json data = RequestData(request);
  const std::string name = data.GetText("UserName");
  const std::string target = data.GetText("toUser");
  const std::optional<std::int32_t> amount = data.GetInt32("coinTransfer");
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedReply lost;
  lost.drop = true;
  if (lost_transfer_reply_ == LostTransferReply::BeforeTaking) return lost;
  auto reply = [](int code, std::int32_t balance) {
    engine::Json r = Code(code);
    r.Set("Score", std::to_string(balance));
    return JsonReply(r);
  };
  auto sender = accounts_.find(name);
  if (sender == accounts_.end() || data.GetInt32("SessionID") != sender->second.loginId) return reply(3, 0);
  auto to = accounts_.find(target);
  if (to == accounts_.end() || to == sender || to->second.type != "user") return reply(1, sender->second.balance);
  const std::int64_t charge = amount ? static_cast<std::int64_t>(*amount) + *amount / 20 : 0;
  if (!amount || *amount <= 0 || charge > sender->second.balance ||
      to->second.balance > std::numeric_limits<std::int32_t>::max() - *amount) {
    return reply(2, sender->second.balance);
  }
  sender->second.balance = static_cast<std::int32_t>(sender->second.balance - charge);
  to->second.balance += *amount;
  if (lost_transfer_reply_ == LostTransferReply::AfterTaking) return lost;
  return reply(0, sender->second.balance);
}

std::string DevGameServer::Encipher(const std::string& plain) const {
  if (cipher_passphrase_.empty() || cipher_iv_.size() != 16) return "";
  const std::vector<std::uint8_t> key = engine::Crypto::Pbkdf2HmacSha1(cipher_passphrase_, cipher_salt_, 1000, 32);
  std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
  bytes.resize((bytes.size() + 15) / 16 * 16, 0);  // zero bytes fill the last block
  const std::vector<std::uint8_t> iv(cipher_iv_.begin(), cipher_iv_.end());
  const auto cipher = engine::Crypto::Aes256CbcEncrypt(key, iv, bytes);
  return cipher ? engine::Crypto::Base64Encode(*cipher) : "";
}

ScriptedReply DevGameServer::CardExchange(const ReceivedRequest& request) {
  const engine::Json data = RequestData(request);
  const std::string type = data.GetText("CardType");
  const std::optional<std::int32_t> amount = data.GetInt32("CardAmount");
  const std::optional<std::int32_t> reported = data.GetInt32("ScoreCurrent");
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accounts_.find(data.GetText("UserName"));
  if (it == accounts_.end() || data.GetInt32("SessionID") != it->second.loginId) return JsonReply(Code(2000));
  const bool sold = (type == "VMS" || type == "VNP" || type == "VIETTEL") && amount &&
                    (*amount == 10000 || *amount == 20000 || *amount == 50000 || *amount == 100000 ||
                     *amount == 200000 || *amount == 500000);
  if (!sold) return JsonReply(Code(2));
  // As for a submission, the balance the game reports is the account's.
  Player& player = it->second;
  if (reported && *reported >= 0) player.balance = *reported;
  if (player.balance < *amount) return JsonReply(Code(1));
  player.balance -= *amount;
  player.cardsTaken += *amount;
  ++cards_made_;
  const std::string pin = std::to_string(710000000000LL + 7919LL * cards_made_);
  const std::string serial = "SE" + std::to_string(2000000000LL + 104729LL * cards_made_);
  engine::Json r = Code(0);
  r.Set("CardType", type);
  r.Set("CardAmount", std::to_string(*amount));
  r.Set("CardPin", Encipher(pin));
  r.Set("CardSerial", Encipher(serial));
  r.Set("Score", std::to_string(player.balance));
  return JsonReply(r);
}

ScriptedReply DevGameServer::TopList() {
  std::vector<std::pair<std::int64_t, std::string>> takers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [name, player] : accounts_) {
      if (player.cardsTaken > 0) takers.emplace_back(player.cardsTaken, name);
    }
  }
  std::stable_sort(takers.begin(), takers.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  constexpr std::size_t kListed = 20;
  engine::Json records = engine::Json::Array();
  for (std::size_t i = 0; i < takers.size() && i < kListed; ++i) {
    engine::Json record;
    record.Set("UserName", takers[i].second);
    record.Set("CardAmount", std::to_string(takers[i].first));
    records.Append(record);
  }
  engine::Json list;
  list.Set("records", records);
  engine::Json r = Code(0);
  r.Set("data", list);
  return JsonReply(r);
}

}  // namespace testsupport
