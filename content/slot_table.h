#pragma once

namespace Zor {
class SlotRules;
}

namespace content {

// The slot machine's shipped tables: 5 reels of 3 rows, 13 symbols (seven paying symbols, Wild,
// Wild2X, Wild3X, WildFC, Scatter and Bonus), 20 pay lines from 1 selectable, six bets per line
// and the engine's random draw. Replaces whatever tables `rules` held; the caller then prepares it.
void FillShippedSlotTable(Zor::SlotRules& rules);

}  // namespace content
