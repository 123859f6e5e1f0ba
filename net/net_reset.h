#pragma once

// Puts the request layer's process-wide records back to where a fresh process has it: no device
// identifier read, no server configuration override, no transfer waiting for its settlement, no
// submission remembered, and the gateway's settings empty.
void ResetNetForTests();
