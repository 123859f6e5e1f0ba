/*
 * Turns a seat number into its block's name and defines the names of parts that recur in the
 * blocks. Those constants list the four blocks in seat order, followed by the path below a block.
 */
#include "play/seat_block.h"

namespace {

const engine::WiredName kBlocks[] = {
    {{"game"}, "DownLeft"}, {{"game"}, "DownRight"}, {{"game"}, "TopLeft"}, {{"game"}, "TopRight"}};

std::vector<std::string> Blocks() { return {"DownLeft", "DownRight", "TopLeft", "TopRight"}; }

}  // namespace

const engine::WiredName& SeatBlock::Of(std::int32_t seat) {
  // A negative seat also ends at index 3, so the index stays inside the array.
  return kBlocks[seat == 0 ? 0 : seat == 1 ? 1 : seat == 2 ? 2 : 3];
}

const engine::WiredName SeatBlock::kScoreLabel{{"game"}, Blocks(), "gunBar/txtScore"};
const engine::WiredName SeatBlock::kCannonAnchor{{"game"}, Blocks(), "gunBar/CannonAnchor"};
const engine::WiredName SeatBlock::kCannonUp{{"game"}, Blocks(), "gunBar/btnCannonUp"};
const engine::WiredName SeatBlock::kCannonDown{{"game"}, Blocks(), "gunBar/btnCannonDown"};
const engine::WiredName SeatBlock::kPower{{"game"}, Blocks(), "Power"};
const engine::WiredName SeatBlock::kUserName{{"game"}, Blocks(), "avatar/txtUserName"};
