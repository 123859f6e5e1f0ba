/*
 * The test fills a card table through AddCard, and Answer, running on a server thread, checks a
 * request's merchant fields before looking its card up by PIN. Both threads share the cards and
 * the charge count, so these are touched under mutex_.
 */
#include "tests/support/payment_gateway_stand_in.h"

namespace testsupport {

PaymentGatewayStandIn::PaymentGatewayStandIn(std::string merchantId, std::string merchantAccount,
                                             std::string merchantPassword)
    : merchant_id_(std::move(merchantId)),
      merchant_account_(std::move(merchantAccount)),
      merchant_password_(std::move(merchantPassword)) {
  // server_ is declared last and so destroyed first: its threads are joined before the mutex and
  // cards this handler uses are gone.
  server_.Handle("110", [this](const ReceivedRequest& request) { return Answer(request); });
}

void PaymentGatewayStandIn::AddCard(const std::string& pin, const std::string& serial, const std::string& typeCard,
                                    const std::string& amount) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding a known PIN again replaces the whole card and clears its used mark, so it can be
  // charged once more.
  cards_[pin] = Card{serial, typeCard, amount, false};
}

int PaymentGatewayStandIn::charged() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return charged_;
}

ScriptedReply PaymentGatewayStandIn::Answer(const ReceivedRequest& request) {
  auto field = [&](const char* name) {
    auto it = request.form.find(name);
    return it == request.form.end() ? std::string() : it->second;
  };
  const std::string pin = field("pin_card");
  const std::string serial = field("card_serial");
  const std::string type = field("type_card");
  auto reply = [&](const std::string& code, const std::string& amount) {
    ScriptedReply r;
    r.body = code + "|777001|merchant@example.test|" + pin + "|" + serial + "|" + type + "|" +
             field("client_fullname") + "|" + field("client_fullname") + "|" + field("client_email") + "|" +
             field("client_mobile") + "|" + amount + "|1000|ref42";
    r.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    return r;
  };
  if (request.method != "POST" || field("merchant_id") != merchant_id_ ||
      field("merchant_account") != merchant_account_ || field("merchant_password") != merchant_password_) {
    return reply("03", "0");
  }
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = cards_.find(pin);
  if (it == cards_.end() || it->second.serial != serial || it->second.type != type) return reply("10", "0");
  if (it->second.used) return reply("07", "0");
  // The check and the mark share one lock: of two simultaneous posts of one card, one gets "00",
  // the other "07", and charged_ grows by 1.
  it->second.used = true;
  ++charged_;
  return reply("00", it->second.amount);
}

}  // namespace testsupport
