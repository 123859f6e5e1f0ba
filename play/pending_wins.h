#pragma once

namespace engine {
class Engine;
}

// The wins still on their way to a balance (every component that is a PendingWin: rolling scores
// that have not paid yet, level-bonus pop-ups whose animation has not ended, lucky-money
// envelopes in flight, the dice game's open bets, a slot or lucky-wheel spin still turning, an
// open double-up). Before the user leaves the play (the application goes to the background, the
// home button, the confirmed return to the menu, the program's end) they are credited at once,
// so that the forced score submission sent as the play ends carries them.
class PendingWins {
 public:
  // Credits every pending win of the active scene, each once.
  static void CreditAll(engine::Engine& engine);
};
