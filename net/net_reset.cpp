#include "net/net_reset.h"

#include <optional>

#include "net/card_charge.h"
#include "net/device_identity.h"
#include "net/pending_transfers.h"
#include "net/sent_submissions.h"
#include "net/server_config.h"
#include "net/session_store.h"

void ResetNetForTests() {
  DeviceIdentity::ResetForTests();
  ServerConfig::SetOverride(std::nullopt);
  PendingTransfers::ResetForTests();
  SentSubmissions::ResetForTests();
  SessionStore::ForgetCredentials();
  CardCharge::ResetForTests();
}
