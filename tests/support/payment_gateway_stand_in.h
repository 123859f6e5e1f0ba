#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"

namespace testsupport {

// The payment gateway on a loopback port of its own: it answers the top-up's form POST to
// ".../mobile_card.api.post.v2.php?RequestID=110" with 13 fields separated by "|": code, a
// transaction number, the merchant's e-mail, the card's PIN and serial, the card type, the client's
// name twice, e-mail, telephone, the amount, a fee and a reference. Wrong merchant fields give code
// "03", an unknown card "10", a used one "07", a good card "00" with its amount, once.
class PaymentGatewayStandIn {
 public:
  PaymentGatewayStandIn(std::string merchantId, std::string merchantAccount, std::string merchantPassword);

  std::string url() const { return server_.url() + "/mobile_card.api.post.v2.php"; }
  void AddCard(const std::string& pin, const std::string& serial, const std::string& typeCard,
               const std::string& amount);
  int charged() const;
  std::vector<ReceivedRequest> received() const { return server_.received(); }
  LoopbackServer& server() { return server_; }

 private:
  struct Card {
    std::string serial, type, amount;
    bool used = false;
  };
  ScriptedReply Answer(const ReceivedRequest& request);

  std::string merchant_id_, merchant_account_, merchant_password_;
  mutable std::mutex mutex_;
  std::map<std::string, Card> cards_;
  int charged_ = 0;
  LoopbackServer server_;
};

}  // namespace testsupport
