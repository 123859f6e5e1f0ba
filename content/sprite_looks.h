#pragma once

#include <optional>
#include <string_view>

#include "engine/sprite_figure.h"

namespace engine {
class Resources;
}

namespace content {

// How the window draws the game's sprites while they have no art, by their folders: each folder
// below gets a figure maker (engine::Resources::RegisterFigureFolder), and a sprite of its own
// look is one RegisterFigure line in Register.
//  - "fish/": a fish silhouette, every type in a hue of its own (neighbouring types far apart,
//    every sixth type a new saturation, the second art set offset), the wealth god's, the
//    dragon's, the bosses' and the golden fish's in colours of their own; a dying fish
//    ("..._die") a darker shade of its fish. Its name is its debug label (not while dying).
//  - "MenuFish/": the menu's fish, in the colour of the sea's fish of its type.
//  - "bullet/", "net/", "cannon/": a shell (the doubled bullet "..._x2" redder), a net, a cannon
//    with its name as its debug label.
//  - "num/", "score_num/": a digit plate with its number ("plus" is "+").
//  - "effect/", "gui/": plain cards (an effect's name is its debug label); a "...coin" is a coin
//    and a "...Plaque" a plaque wherever it lies ("thantai/", "minigameTaiXiu/" too).
//  - "Background/", "background/": the sea, each of the 13 numbered backgrounds ("GuiGP7") in a
//    hue of its own and any other in a hue from its name; the caustics frames
//    ("BackgroundEffect/..._016") and the full-power edge frames ("Egde<Colour>") over it.
//  - "Gui/": the loading spinners.
//  - "IAP/": the card shop's tab, carrier and card-value faces, amber while highlighted or chosen
//    ("..._highlight", "..._focus"), slate otherwise.
class SpriteLooks {
 public:
  static void Register(engine::Resources& resources);
  // The figure a sprite's path gives by the rules above; nullopt where it leaves the sprite to the
  // window's plain rectangle.
  static std::optional<engine::SpriteFigure> FigureOf(std::string_view path);
};

}  // namespace content
