/*
 * Plays an InputScript within the engine's frames: Attach puts it on an object in the persistent
 * scene, and Update runs the steps due by the current game time until one fails.
 */
#include "engine/input_script_runner.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

InputScriptRunner& InputScriptRunner::Attach(Engine& engine, InputScript script) {
  engine.executionOrder().Set<InputScriptRunner>(kExecutionOrder);
  GameObject& object = engine.persistentScene().CreateObject("InputScript");
  InputScriptRunner& runner = object.AddComponent<InputScriptRunner>();
  runner.script_ = std::move(script);
  return runner;
}

void InputScriptRunner::Update() {
  // Keeps a failure to one report and one quit request, however many more frames run.
  if (reported_) return;
  if (script_.RunDue(engine(), engine().time().timeAsDouble())) return;
  reported_ = true;
  // The run stops here: an error, not a warning.
  Log::Error(script_.error());
  if (onFailed) onFailed(script_.error());
  engine().RequestQuit();
}

}  // namespace engine
