#pragma once

// Where the play screen's openers, the right-hand bar and the in-game menu stand, in reference
// pixels from the centre of the 960 x 560 screen (x to the right, y up).
//
// The top seats' cannons turn about (+-259, 255) and reach about 47 pixels from there (the cannon
// is 42 x 84), with their plaques towards the middle; the openers stand in the corner beyond the
// right cannon's reach. The right-hand edge holds two columns that take turns, since only one
// fits: the in-game menu below the menu's opener at the top, the right-hand bar above its toggle
// at the bottom. The toggle stays clear of both, so it can always be reached.
namespace content::play_layout {

// The openers in the top-right corner, right to left: the in-game menu, the slot machine, the
// trade market.
inline constexpr float kCornerButton = 52.0f;
inline constexpr float kTopRowY = 250.0f;
inline constexpr float kMenuOpenerX = 450.0f;
inline constexpr float kSlotOpenerX = 394.0f;
inline constexpr float kMarketOpenerX = 338.0f;

// The right-hand column's x, and where a column slid away stands (off the right edge).
inline constexpr float kColumnX = 450.0f;
inline constexpr float kColumnAwayX = 550.0f;
inline constexpr float kColumnWidth = 60.0f;
// The buttons of both columns, and the step from one to the next.
inline constexpr float kColumnButton = 52.0f;
inline constexpr float kColumnStep = 56.0f;

// The in-game menu: seven buttons under the top row, the first at kMenuFirstY in the menu.
inline constexpr float kMenuY = 18.0f;
inline constexpr float kMenuHeight = 400.0f;
inline constexpr float kMenuFirstY = 168.0f;

// The right-hand bar: its toggle (with the closed bar's backing) in the bottom-right corner, the
// open bar's six buttons above it.
inline constexpr float kBarToggleY = -248.0f;
inline constexpr float kBarBacking = 60.0f;
inline constexpr float kBarY = -42.0f;
inline constexpr float kBarHeight = 344.0f;
inline constexpr float kBarFirstY = 140.0f;

// A seat's row in the play field, in world units from the seat's middle (the cannon), outward on
// the side of the screen's middle (mirrored for the seats on the right): the cannon's down and up
// buttons on either side of it, then the power gauge, then the balance's plaque with the player's
// name under it, each a small gap clear of the one before.
inline constexpr float kSeatButtonX = 1.2f;
inline constexpr float kSeatButton = 0.8f;
inline constexpr float kSeatGap = 0.12f;
inline constexpr float kSeatGaugeWidth = 0.3f;
inline constexpr float kSeatGaugeHeight = 1.4f;
inline constexpr float kSeatGaugeX = kSeatButtonX + 0.5f * kSeatButton + kSeatGap + 0.5f * kSeatGaugeWidth;
inline constexpr float kSeatPlaqueWidth = 2.5f;
inline constexpr float kSeatPlaqueHeight = 0.62f;
inline constexpr float kSeatPlaqueX = kSeatGaugeX + 0.5f * kSeatGaugeWidth + kSeatGap + 0.5f * kSeatPlaqueWidth;
// The plaque stands this far above the seat's middle (below it for the top seats), its name at
// the seat's middle.
inline constexpr float kSeatPlaqueY = 0.62f;

}  // namespace content::play_layout
