#pragma once

#include "engine/color.h"
#include "minigames/slot/line.h"

namespace Zor {

// A line's colour as the engine's colour.
inline engine::Color ToEngineColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace Zor
