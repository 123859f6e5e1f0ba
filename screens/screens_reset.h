#pragma once

// Puts the screens layer's process-wide records back to where a fresh process has it: the
// interface controller's and the card shop's statics, the main menu's question, the chat settings,
// no special-effects helper and the trade market's confirmation closed.
void ResetScreensForTests();
