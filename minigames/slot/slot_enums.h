#pragma once

// The enumerations of the slot machine, with their stored values.

namespace Zor {

// What a symbol does on the reels. WildFC is a wild that fills its whole reel.
enum class SymbolType { Normal = 0, Wild = 1, Wild2X = 2, Wild3X = 3, Scatter = 4, Bonus = 5, WildFC = 6 };

// The answer of SlotGame::Spin. Disabled: the machine refused its tables when it started (the
// fault is in the log) and plays no spin.
enum class SlotReturnCode { Success = 0, InSpin = 1, NoGold = 2, Disabled = 3 };

// The random source of the reel draw: the engine's integer range draw, the standard library's
// generator, or the machine's own Mersenne Twister.
enum class RNGType { EngineRandom = 0, LibraryRandom = 1, TwisterRandom = 2 };

// The splashes of a spin's result, shown in this order (None and Max are bounds, never shown).
enum class SplashType { None = -1, FiveInRow = 0, BigWin = 1, Line = 2, FreeSpin = 3, FreeSpinEnd = 4, Max = 5 };

// True for Wild, Wild2X and Wild3X (a WildFC becomes a Wild before a line is read).
constexpr bool IsWildType(SymbolType t) {
  return t == SymbolType::Wild || t == SymbolType::Wild2X || t == SymbolType::Wild3X;
}

}  // namespace Zor
