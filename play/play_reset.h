#pragma once

// Puts the play layer's process-wide records back to where a fresh process has it: a new play
// state with its statics, the cannon's and the background shake's statics, every run tally (the
// ledger's included) at 0, and an empty template catalogue until a scene loads one.
void ResetPlayForTests();
