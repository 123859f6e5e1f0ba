#pragma once

namespace engine {

// Puts the engine's process-wide state back to where a fresh process has it: no port installed
// and none reported missing, the log's diagnostic channel off. The test world calls it first.
void ResetEngineForTests();

}  // namespace engine
