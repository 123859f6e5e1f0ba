#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/input_script.h"

namespace engine {

// Runs an InputScript inside the frames: a component on a kept object named "InputScript", made by
// Attach, that runs the due steps first in each update pass (clicks and typing happen inside the
// frame, like a real click). When a step fails, the error is written through Log::Warning, the
// failure callback runs, and the engine is asked to quit.
class InputScriptRunner : public Component {
 public:
  // The update order of the runner: before every game component.
  static constexpr int kExecutionOrder = -100000;

  // Makes the runner object in the engine's kept scene and hands it the script.
  static InputScriptRunner& Attach(Engine& engine, InputScript script);

  const InputScript& script() const { return script_; }
  bool failed() const { return script_.failed(); }
  const std::string& error() const { return script_.error(); }
  std::function<void(const std::string& error)> onFailed;

  void Update() override;

 private:
  InputScript script_;
  bool reported_ = false;
};

}  // namespace engine
