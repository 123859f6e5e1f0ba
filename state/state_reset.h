#pragma once

// Puts the state layer's process-wide records back to where a fresh process has it: the state
// record as if Init had never run (with the ledger's tally left to the play's tallies), the
// memory-only preference store, and Util's screen values, cipher settings and key cache.
void ResetStateForTests();
