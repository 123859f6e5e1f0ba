#pragma once

// Puts the mini-games' process-wide records back to where a fresh process has it: the dice game's,
// the dice popup's and the launcher's statics, and the slot machine's settings, sound player,
// object pool and screen statics.
void ResetMinigamesForTests();
