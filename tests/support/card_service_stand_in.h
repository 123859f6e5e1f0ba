#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"

namespace testsupport {

// The second card service on a loopback port of its own: it answers the top-up's signed GET
// ("RequestID=110&pin=...&serial=...&provider=...&product_id=...&sign=...") with JSON. A request
// whose sign is not the MD5 of product id + PIN + key (as typed), or whose product id is another,
// is refused with status "-11"; an unknown PIN gets "-7", a serial that does not match "-8", a
// card used before "50"; a good card {"status":"1","amount":"<its value>"} once.
class CardServiceStandIn {
 public:
  CardServiceStandIn(std::string productId, std::string key);

  // The service's address as the settings give it: ".../trivex/charge?".
  std::string url() const { return server_.url() + "/trivex/charge?"; }
  // A card that the service accepts once.
  void AddCard(const std::string& pin, const std::string& serial, const std::string& provider,
               const std::string& amount);
  // Cards charged so far.
  int charged() const;
  std::vector<ReceivedRequest> received() const { return server_.received(); }
  LoopbackServer& server() { return server_; }

 private:
  struct Card {
    std::string serial, provider, amount;
    bool used = false;
  };
  ScriptedReply Answer(const ReceivedRequest& request);

  std::string product_id_;
  std::string key_;
  mutable std::mutex mutex_;
  std::map<std::string, Card> cards_;
  int charged_ = 0;
  LoopbackServer server_;
};

}  // namespace testsupport
