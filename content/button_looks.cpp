/*
 * Decides how a button is drawn from its object's name, using one constant table. Dress takes the
 * object's Button, looks the name up through Find and writes both the mark and the face, so a
 * builder has to give the object its name and its Button before calling it. Find searches the same
 * range that begin and end hand out, so a lookup and a full walk see the same lines.
 */
#include "content/button_looks.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/button.h"
#include "engine/game_object.h"

namespace content {

namespace {

// Lets a table line say that it closes something instead of carrying a bare true; lines without it
// keep the default false. The mark alone does not decide the face: "btnMessageCancel" has a cross
// but stays standard.
constexpr bool kClosing = true;

// What each button shows: "cross" for a close, hide, exit or no, "check" for OK and yes, the
// arrows, plus and minus, and for an opener what it opens. A closing button is red.
constexpr ButtonLooks::Look kLooks[] = {
    {"Btn_BetLeft", "left"},
    {"Btn_BetRight", "right"},
    {"Btn_Close", "cross", kClosing},
    {"btnBarCard", "card"},
    {"btnBarClose", "cross", kClosing},
    {"btnBarHelp", "fish"},
    {"btnBarHome", "home"},
    {"btnBarIGM", "gear"},
    {"btnBarLuckyWheelGame", "wheel"},
    {"btnBarLuckyWheel", "wheel"},
    {"btnBarTransfer", "transfer"},
    {"btnCannonDown", "minus"},
    {"btnCannonUp", "plus"},
    {"btnCard100k", "card"},
    {"btnCard10k", "card"},
    {"btnCard200k", "card"},
    {"btnCard20k", "card"},
    {"btnCard500k", "card"},
    {"btnCard50k", "card"},
    {"btnChangePassClose", "cross", kClosing},
    {"btnChangePassOK", "check"},
    {"btnClose", "cross", kClosing},
    {"btnConfirmSellClose", "cross", kClosing},
    {"btnConfirmSellOK", "check"},
    {"btnFishTypeClose", "cross", kClosing},
    {"btnFishTypeOpen", "fish"},
    {"btnGameExit", "cross", kClosing},
    {"btnHide", "cross", kClosing},
    {"btnHome", "home"},
    {"btnLuckyWheelClose", "cross", kClosing},
    {"btnLuckyWheelOpen", "wheel"},
    {"btnLuckyWheel", "wheel"},
    {"btnMessageCancel", "cross"},
    {"btnMessageClose", "cross", kClosing},
    {"btnMessageOk", "check"},
    {"btnNo", "cross", kClosing},
    {"btnOK", "check"},
    {"btnOptionClose", "cross", kClosing},
    {"btnOptionContinue", "gear"},
    {"btnOptionLeft", "left"},
    {"btnOptionMenu", "gear"},
    {"btnOptionOpen", "gear"},
    {"btnOptionRight", "right"},
    {"btnPayTableBack", "cross", kClosing},
    {"btnPopupClose", "cross", kClosing},
    {"btnRefreshCardInfo", "card"},
    {"btnRightBar", "right"},
    {"btnSellOK", "check"},
    {"btnSellPlus", "plus"},
    {"btnShopBuy", "card"},
    {"btnShopCardClose", "cross", kClosing},
    {"btnShopClose", "cross", kClosing},
    {"btnShopCodeBack", "card"},
    {"btnShopCodeClose", "cross", kClosing},
    {"btnShopCodeOK", "check"},
    {"btnShopSMSClose", "cross", kClosing},
    {"btnSlotGame", "slot"},
    {"btnSpinWheel", "wheel"},
    {"btnStatictisClose", "cross", kClosing},
    {"btnStatictisOpen", "chart"},
    {"btnTaoMoiOK", "check"},
    {"btnTradeMarketClose", "cross", kClosing},
    {"btnTransferClose", "cross", kClosing},
    {"btnTransferOK", "check"},
    {"btnYes", "check"},
    {"buttonDel", "cross", kClosing},
};

}  // namespace

const ButtonLooks::Look* ButtonLooks::begin() { return std::begin(kLooks); }
const ButtonLooks::Look* ButtonLooks::end() { return std::end(kLooks); }

// The match is exact and case-sensitive, so "btnClose" and "Btn_Close" need a line each. If a name
// stood in the table twice, the first line would win.
const ButtonLooks::Look* ButtonLooks::Find(std::string_view name) {
  const auto it = std::find_if(begin(), end(), [name](const Look& look) { return look.name == name; });
  return it == end() ? nullptr : it;
}

void ButtonLooks::Dress(engine::GameObject& object) {
  auto* button = object.GetComponent<engine::Button>();
  if (!button) return;
  const Look* look = Find(object.name());
  // Both fields are written even when no line matches, so dressing an object again under a new
  // name clears its old mark. For example, "btnGameExit" gets "cross" and Closing, while an
  // unlisted name gets an empty mark and Standard.
  button->mark = look ? std::string(look->mark) : std::string();
  button->face = look && look->closing ? engine::Button::Face::Closing : engine::Button::Face::Standard;
}

}  // namespace content
