/*
 * Answers signed card top-ups from a table of cards that the test fills with AddCard. The
 * constructor hooks Answer to request id 110 of its own loopback server, which calls it on a
 * server thread, so the mutex covers the cards and the count shared with the test's thread. Answer
 * checks method, product and sign before it looks up a card.
 */
#include "tests/support/card_service_stand_in.h"

#include "engine/crypto.h"
#include "engine/json.h"

namespace testsupport {

CardServiceStandIn::CardServiceStandIn(std::string productId, std::string key)
    : product_id_(std::move(productId)), key_(std::move(key)) {
  server_.Handle("110", [this](const ReceivedRequest& request) { return Answer(request); });
}

void CardServiceStandIn::AddCard(const std::string& pin, const std::string& serial, const std::string& provider,
                                 const std::string& amount) {
  std::lock_guard<std::mutex> lock(mutex_);
  cards_[pin] = Card{serial, provider, amount, false};
}

int CardServiceStandIn::charged() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return charged_;
}

ScriptedReply CardServiceStandIn::Answer(const ReceivedRequest& request) {
  const std::string pin = request.queryField("pin");
  const std::string serial = request.queryField("serial");
  const std::string provider = request.queryField("provider");
  const std::string product = request.queryField("product_id");
  const std::string sign = request.queryField("sign");
  engine::Json reply;
  auto status = [&](const char* s) {
    reply.Set("status", s);
    ScriptedReply r;
    r.body = reply.Dump();
    return r;
  };
  if (request.method != "GET") return status("-10");
  if (product != product_id_ || sign != engine::Crypto::Md5Hex(product + pin + key_)) return status("-11");
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = cards_.find(pin);
  if (it == cards_.end() || it->second.provider != provider) return status("-7");
  if (it->second.serial != serial) return status("-8");
  if (it->second.used) return status("50");
  // Marked under the same lock as the check above, so two requests at once for one card cannot
  // both charge it.
  it->second.used = true;
  ++charged_;
  // Set before status(), which dumps the reply.
  reply.Set("amount", it->second.amount);
  return status("1");
}

}  // namespace testsupport
