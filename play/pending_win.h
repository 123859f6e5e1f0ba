#pragma once

// A component that carries a win still on its way to a seat (a rolling score, a level-bonus
// pop-up, a lucky-money envelope in flight, a spin still turning, an open bet or stake). Before the user leaves the play, PendingWins credits
// every one of them at once, so that the forced score submission carries it. CreditPending pays
// at most once, whether it is called first or the win arrives on its own first.
class PendingWin {
 public:
  virtual ~PendingWin() = default;
  virtual void CreditPending() = 0;
};
