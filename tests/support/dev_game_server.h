#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tests/support/loopback_server.h"

namespace testsupport {

// A game server to play the normal mode against on one machine: the loopback server of the tests
// answering as the game server would, with accounts and balances kept in memory for as long as it
// runs. It knows the login, the guest login and the new account (each account starts with
// kStartBalance points, a guest with the same), keeps the balance that each score submission
// reports and acknowledges what it counted, takes a point transfer (request 106) from the balance it
// holds (the amount and a 5 % fee; the amount goes to the target account) or refuses it as the
// game server does (code 1: no such account, 2: not enough points, 3: the session is not the
// account's), exchanges points for a scratch card (request 114: the card's value leaves the balance
// the game reports, or code 1 when it holds less; code 2 for a carrier or value it does not sell;
// the PIN and serial it makes up go out enciphered with the settings' cipher), lists the accounts
// by the value of the cards they took (the weekly and monthly lists, 115 and 116, are the same here),
// answers the network probe at /probe and takes the tracking reports; any other request gets a
// server message saying that it is not served here.
class DevGameServer {
 public:
  static constexpr std::int32_t kStartBalance = 100000;

  DevGameServer();
  ~DevGameServer();
  DevGameServer(const DevGameServer&) = delete;
  DevGameServer& operator=(const DevGameServer&) = delete;

  // "http://127.0.0.1:PORT"
  std::string url() const;
  // The configuration text for the game's --config: the server's address, the login id key and
  // the method codes.
  std::string ConfigText() const;
  // The same configuration for a game server at `domain`, with the method codes as the JSON
  // strings "m1".."m10" (M3 is the code of the score submission, and so on).
  static std::string ConfigText(const std::string& domain);
  // The settings text for the game's --settings: `shipped` (the text of assets/settings.json) with
  // the network probe's address pointed at this server; "" when `shipped` is no JSON object. The
  // server keeps the cipher settings of `shipped` for the cards it gives out.
  std::string SettingsText(const std::string& shipped);
  // For the tests of lost replies: from now on every transfer's reply is lost, before the server takes
  // the transfer (never seen) or after.
  enum class LostTransferReply { None, BeforeTaking, AfterTaking };
  void LoseTransferReplies(LostTransferReply lost);

  // The balance the server keeps for an account; -1 for an unknown one.
  std::int32_t Balance(const std::string& userName) const;

  LoopbackServer& loopback() { return server_; }

 private:
  struct Player {
    std::string password;
    std::string type;
    std::int32_t balance = kStartBalance;
    std::int32_t loginId = 0;
    std::int64_t cardsTaken = 0;  // the value of the cards exchanged
  };
  ScriptedReply AccountReply(const ReceivedRequest& request, std::int32_t requestId);
  ScriptedReply Submission(const ReceivedRequest& request);
  ScriptedReply Transfer(const ReceivedRequest& request);
  ScriptedReply CardExchange(const ReceivedRequest& request);
  ScriptedReply TopList();
  // A text enciphered as the game's string cipher reads it ("" without cipher settings).
  std::string Encipher(const std::string& plain) const;

  mutable std::mutex mutex_;
  std::map<std::string, Player> accounts_;
  std::int32_t next_login_id_ = 1000;
  std::int32_t cards_made_ = 0;
  std::string cipher_passphrase_, cipher_salt_, cipher_iv_;
  LostTransferReply lost_transfer_reply_ = LostTransferReply::None;
  LoopbackServer server_;
};

}  // namespace testsupport
