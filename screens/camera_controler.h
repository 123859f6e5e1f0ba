#pragma once

#include "engine/component.h"

// The play scene's camera object; the engine's main camera does the work, so it has none.
class CameraControler : public engine::Component {};
