#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The point transfers whose amount and fee have left the user's balance but whose outcome is not
// known yet, each under the request that carries it, so that a refusal gives back exactly what
// that transfer took, whatever was sent after it. A transfer whose request failed in transport
// stays owed as "unsettled": the next score acknowledgement settles it against the server's
// balance, and the next login (which reloads the balance) forgets it. Main thread only.
class PendingTransfers {
 public:
  // amount + amount / 20 in 64 bits.
  static std::int64_t Charge(std::int32_t amount);

  // A transfer of `amount` sent as `request` (any pointer that names the request).
  static void Add(const void* request, std::int32_t amount);
  // What a refusal of that request gives back (its amount and fee), removing it; nullopt when the
  // request carries no pending transfer.
  static std::optional<std::int64_t> Take(const void* request);
  // The request failed in transport: its transfer stays deducted but unsettled.
  static void MarkUnsettled(const void* request);
  // Points of transfers that failed in transport and are not settled yet.
  static std::int64_t Unsettled();
  // True while a transfer is in flight or unsettled.
  static bool Any();

  // The balance a score submission reported ("currentScore"), for the acknowledgement that follows.
  static void NoteSubmission(std::int32_t currentScore);
  // A successful acknowledgement with the server's balance: when transfers are unsettled, the
  // server's balance minus the reported one is what the server never took (it is given back, at most
  // what the unsettled transfers took); then they are settled. Returns the points given back.
  static std::int64_t SettleWithAcknowledgement(std::int32_t serverScore);
  // A login reloaded the balance from the server: nothing is owed any more.
  static void SettleAtLogin();

  static void ResetForTests();

 private:
  struct Transfer {
    const void* request = nullptr;
    std::int64_t charged = 0;
    bool unsettled = false;
  };
  static std::vector<Transfer> transfers_;
  static std::optional<std::int32_t> submitted_score_;
};
