#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Zor {
class SlotGame;
}

namespace content {

// Registers the slot machine's templates: a picture per symbol of the shipped table (its path, a
// 160 x 160 image with a child "Label" naming the symbol or its kind: "WILD", "WILD ×2",
// "SCATTER", "7", ...), the full-column wild's picture (one reel high, its pivot on the bottom
// cell's centre) and the line marker "slot/marker" (an image framing a dark face, with a child
// "Text").
void RegisterSlotTemplates(engine::Engine& engine);

// Builds the slot machine under `parent` (an interface object under a canvas) and returns its
// engine: the object "SlotMachine" with SlotGame on the shipped tables, a RectMask and a rectangle
// of 1100 units by the reels' rows (3 x 185) at scale 0.62, so that only the rows show; the dark
// ground of the reels ("ReelWindow"), the win line ("WinLine", a polyline over the whole machine), the marker highlight
// ("Selection"), and its services on children: the object pool ("ObjectPool"), the sound player
// with its music source ("SlotAudio"), the settings and the utilities ("SlotServices"). The
// machine makes its reels and markers when it starts. The templates must be registered.
Zor::SlotGame& BuildSlotMachine(engine::GameObject& parent);

}  // namespace content
