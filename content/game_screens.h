#pragma once

#include "content/play_scene_parts.h"

namespace engine {
class Resources;
class Scene;
}

namespace content {

// Builds the play scene's interface over the play field's parts, and returns its own parts: the
// caustics image over the play field (the play field itself is the world object "background"),
// the message panel "PanelThongBao", the options, fish-type, statistics and lucky-wheel panels,
// the menu slider, the shop, transfer and password panels that later screens fill, and the seat
// score texts, laid out on the 960 x 560 reference screen (positions in reference pixels from the
// screen's centre, under the root "CanvasGP").
// Call from the play scene's builder, before the interface controller wakes (inside the batch).
PlayScreensParts BuildGameScreens(engine::Scene& scene, const PlayFieldParts& field);

// The popups of the play screen, bottom first: the dice game's frame, the trade market, the
// controller's panels, the slot panel and, over them all, the message panel.
inline constexpr const char* kPlayPopups[] = {
    "PopupHolder",   "PanelTradeMarket", "PanelOption",   "PanelFishType",   "PanelStatictis",
    "PanelLuckyWheel", "PanelTotalTab",  "PanelShopCode", "PanelShopSMS",    "PanelTransfer",
    "PanelChangePass", "PanelSlotGame",  "PanelThongBao",
};

// Puts the popups that BuildGameScreens made (those of kPlayPopups) last among the interface's
// children, in that order: they are drawn over the play's bars, buttons, chat and mini-game
// launcher and take the clicks over their area. Call once the whole play interface is built (the
// mini-games add to it after BuildGameScreens).
void StackPlayPopups(const PlayScreensParts& screens);

// Registers the interface controller's pictures: the 13 backgrounds, the caustics and edge frames,
// the fish-type pages. Both scenes show the current background.
void RegisterBackgroundSprites(engine::Resources& resources);

}  // namespace content
