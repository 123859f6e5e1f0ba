#include "net/pending_transfers.h"

#include <algorithm>

std::vector<PendingTransfers::Transfer> PendingTransfers::transfers_;
std::optional<std::int64_t> PendingTransfers::server_balance_;
const void* PendingTransfers::refresh_ = nullptr;
bool PendingTransfers::refresh_stale_ = false;
bool PendingTransfers::held_ = false;

std::int64_t PendingTransfers::Charge(std::int32_t amount) {
  // Widened before adding because the fee can pass the 32-bit range. The division truncates: 1050
  // gives 1050 + 52 = 1102, and amounts below 20 carry no fee.
  const std::int64_t a = amount;
  return a + a / 20;
}

void PendingTransfers::Add(const void* request, std::int32_t amount) {
  transfers_.push_back({request, Charge(amount), false});
}

std::optional<std::int64_t> PendingTransfers::Take(const void* request) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [request](const Transfer& t) { return t.request == request && !t.unsettled; });
  if (it == transfers_.end()) return std::nullopt;
  // Copied first, since erasing invalidates the iterator.
  const std::int64_t charged = it->charged;
  transfers_.erase(it);
  return charged;
}

bool PendingTransfers::Accepted(const void* request) {
  const std::optional<std::int64_t> charged = Take(request);
  if (!charged) return false;
  if (server_balance_) *server_balance_ -= *charged;
  return true;
}

void PendingTransfers::MarkUnsettled(const void* request) {
  for (Transfer& t : transfers_) {
    if (t.request == request && !t.unsettled) {
      t.unsettled = true;
      t.request = nullptr;  // the request is gone; the transfer is owed by nobody's reply
      return;
    }
  }
}

std::int64_t PendingTransfers::Unsettled() {
  std::int64_t sum = 0;
  for (const Transfer& t : transfers_) {
    if (t.unsettled) sum += t.charged;
  }
  return sum;
}

bool PendingTransfers::Any() { return !transfers_.empty(); }

bool PendingTransfers::InFlight() {
  return std::any_of(transfers_.begin(), transfers_.end(), [](const Transfer& t) { return !t.unsettled; });
}

void PendingTransfers::NoteServerBalance(std::int32_t balance) { server_balance_ = balance; }

void PendingTransfers::BeginRefresh(const void* request) {
  refresh_ = request;
  refresh_stale_ = false;
}
bool PendingTransfers::IsRefresh(const void* request) { return request && request == refresh_; }
bool PendingTransfers::RefreshInFlight() { return refresh_ != nullptr; }
bool PendingTransfers::RefreshStale() { return refresh_stale_; }
void PendingTransfers::RefreshFailed() {
  refresh_ = nullptr;
  refresh_stale_ = false;
}

PendingTransfers::Settled PendingTransfers::SettleWithServerBalance(std::int32_t serverBalance, std::int32_t balance) {
  RefreshFailed();  // the refresh is over
  const std::int64_t owed = Unsettled();
  // What the client changed since the server last took a balance, the unsettled transfers left out;
  // without a known server balance, nothing but those transfers.
  const std::int64_t changed = server_balance_ ? balance + owed - *server_balance_ : 0;
  Settled settled;
  settled.balance = std::max<std::int64_t>(0, static_cast<std::int64_t>(serverBalance) + changed);
  settled.givenBack = std::clamp<std::int64_t>(settled.balance - balance, 0, owed);
  std::erase_if(transfers_, [](const Transfer& t) { return t.unsettled; });
  server_balance_ = serverBalance;
  return settled;
}

void PendingTransfers::HoldSubmission() { held_ = true; }

bool PendingTransfers::ResumeSubmission() {
  const bool held = held_;
  held_ = false;
  return held;
}

void PendingTransfers::SettleAtLogin(std::int32_t serverBalance) {
  transfers_.clear();
  server_balance_ = serverBalance;
  // A refresh still on its way stays known as one, so that its reply is never read as a login, but
  // what it answers is older than this login.
  if (refresh_) refresh_stale_ = true;
  held_ = false;
}

void PendingTransfers::ResetForTests() {
  transfers_.clear();
  server_balance_.reset();
  refresh_ = nullptr;
  refresh_stale_ = false;
  held_ = false;
}
