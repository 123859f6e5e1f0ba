#pragma once

namespace engine {
class Scene;
}

namespace content {

// The world's visible half-height at the play scene's camera: the top seats' cannons (y 7.3)
// stand inside the sea at the 960 x 560 reference screen.
inline constexpr float kGameCameraHalfHeight = 8.0f;

// Builds the play scene "game": the play state, the sound manager, the four seat blocks with
// their cannon buttons, the dragon counter and the buttons that the play state arranges by user
// type.
void BuildGameScene(engine::Scene& scene);

}  // namespace content
