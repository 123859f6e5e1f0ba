/*
 * Keeps a ledger of point transfers that were deducted before the server answered. An entry starts
 * in flight under its request pointer, then is either taken out by that request's reply or turned
 * into an anonymous unsettled debt. A noted score followed by an acknowledgement, or a login,
 * clears such debts. The list and the noted score are static, so the whole program shares them.
 */
#include "net/pending_transfers.h"

#include <algorithm>

std::vector<PendingTransfers::Transfer> PendingTransfers::transfers_;
std::optional<std::int32_t> PendingTransfers::submitted_score_;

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

void PendingTransfers::NoteSubmission(std::int32_t currentScore) { submitted_score_ = currentScore; }

std::int64_t PendingTransfers::SettleWithAcknowledgement(std::int32_t serverScore) {
  const std::int64_t owed = Unsettled();
  std::int64_t back = 0;
  if (owed > 0 && submitted_score_) {
    // With 1050 owed and 5000 submitted, a server score of 5400 gives back 400, 7000 is capped at
    // 1050, and 4900 gives 0.
    back = std::clamp<std::int64_t>(static_cast<std::int64_t>(serverScore) - *submitted_score_, 0, owed);
  }
  // Without a noted submission there is nothing to compare with, so the debts stay for a later
  // acknowledgement. Transfers still in flight are kept in either case.
  if (owed > 0 && submitted_score_) {
    std::erase_if(transfers_, [](const Transfer& t) { return t.unsettled; });
  }
  // A noted score serves one acknowledgement, even when nothing was owed.
  submitted_score_.reset();
  return back;
}

void PendingTransfers::SettleAtLogin() {
  transfers_.clear();
  submitted_score_.reset();
}

void PendingTransfers::ResetForTests() { SettleAtLogin(); }
