#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers every scene and template of the game with the engine's resources, states the order in
// which component types run, and installs the ports (engine::Ports) through which lower layers
// reach higher ones.
// Call once per engine, before the first scene load.
void RegisterContent(engine::Engine& engine);

}  // namespace content
