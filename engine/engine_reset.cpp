/*
 * Resets the ports, then switches the log's diagnostic channel off.
 */
#include "engine/engine_reset.h"

#include "engine/log.h"
#include "engine/ports.h"

namespace engine {

void ResetEngineForTests() {
  Ports::Reset();
  Log::SetDiagnosticsEnabled(false);
}

}  // namespace engine
