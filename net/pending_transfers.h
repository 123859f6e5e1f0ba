#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The point transfers whose amount and fee have left the user's balance but whose outcome is not
// known yet, each under the request that carries it, so that a refusal gives back exactly what
// that transfer took, whatever was sent after it.
//
// A transfer whose request failed in transport (or whose reply cannot be read) is "unsettled": the
// server may have taken it or never seen it, and a score submission cannot tell the two apart (a
// server that keeps the reported balance would lose the points if it never saw the transfer). So no
// score submission is sent while a transfer is on its way or unsettled: the client first learns the
// server's balance again through a login of the same account (a refresh, which loads no scene), and
// the balance becomes the server's plus what the client changed since the server last took it, the
// unsettled transfers left out (the server's balance says whether it took them). The held
// submission goes out after that. Without a login to refresh with (debug mode), an unsettled
// transfer stays deducted until the next login. Main thread only.
class PendingTransfers {
 public:
  // amount + amount / 20 in 64 bits.
  static std::int64_t Charge(std::int32_t amount);

  // A transfer of `amount` sent as `request` (any pointer that names the request).
  static void Add(const void* request, std::int32_t amount);
  // The server took the transfer of `request`: it is settled, and the server's balance is that much
  // lower. False when the request carries no pending transfer.
  static bool Accepted(const void* request);
  // What a refusal of that request gives back (its amount and fee), removing it; nullopt when the
  // request carries no pending transfer.
  static std::optional<std::int64_t> Take(const void* request);
  // The request failed in transport or its reply could not be read: its transfer stays deducted but
  // unsettled.
  static void MarkUnsettled(const void* request);
  // Points of transfers that are unsettled.
  static std::int64_t Unsettled();
  // True while a transfer is on its way or unsettled.
  static bool Any();
  // True while a transfer's request is on its way.
  static bool InFlight();

  // The balance that the server holds as far as the client knows: what a login loaded, what a score
  // submission reported, what a card exchange or a guest's acknowledgement set; lowered by an
  // accepted transfer.
  static void NoteServerBalance(std::int32_t balance);

  // The refresh of the balance (a login of the session's account) sent as `request`.
  static void BeginRefresh(const void* request);
  static bool IsRefresh(const void* request);
  static bool RefreshInFlight();
  // A login has loaded the balance since the refresh was sent: its answer is out of date.
  static bool RefreshStale();
  // The refresh failed: the transfers stay unsettled.
  static void RefreshFailed();
  // The refresh's reply holds the server's balance: the user's balance `balance` becomes that plus
  // what the client changed since the server last took a balance, the unsettled transfers left out
  // (at least 0); they are settled. Returns the new balance and the part of the change that gives
  // back unsettled transfers (the rest is the server's own difference).
  struct Settled {
    std::int64_t balance = 0;
    std::int64_t givenBack = 0;
  };
  static Settled SettleWithServerBalance(std::int32_t serverBalance, std::int32_t balance);

  // A score submission was held back for a transfer (or, forced, for the reply of a running top-up
  // or card exchange); Resume says whether one was (and forgets it).
  static void HoldSubmission();
  static bool ResumeSubmission();

  // A login reloaded the balance from the server: nothing is owed any more.
  static void SettleAtLogin(std::int32_t serverBalance);

  static void ResetForTests();

 private:
  struct Transfer {
    const void* request = nullptr;
    std::int64_t charged = 0;
    bool unsettled = false;
  };
  static std::vector<Transfer> transfers_;
  static std::optional<std::int64_t> server_balance_;
  static const void* refresh_;
  static bool refresh_stale_;
  static bool held_;
};
