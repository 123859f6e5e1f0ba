#pragma once

#include <string>

#include "engine/component.h"
#include "engine/panel_mover.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}

enum class KeyBoardOpenType { None = 0, PhoneNumber = 1, Score = 2, Money = 3, Finish = 4 };

// The trade market's dialog that lists an offer: a phone number, points and money, each taken when
// its field's editing ends, listed as a row of the list view on confirm. It slides in from the
// middle of the screen, and is hidden (scale 0) from its start until it first does.
class TradeMarketConfirmSellCtlr : public engine::Component {
 public:
  static constexpr float kDisableSeconds = 0.5f;
  // The fields under the dialog's "Panel", each with its text child and label.
  struct Field {
    const char* field;
    const char* text;
    const char* label;
  };
  static constexpr Field kPhone{"Panel/PhoneNumber_btn_2", "PhoneNumber_txt_2", "Số Điện Thoại"};
  static constexpr Field kScore{"Panel/ScoreValue_btn_2", "ScoreValue_txt_2", "Số Điểm"};
  static constexpr Field kMoney{"Panel/MoneyValue_btn_2", "MoneyValue_txt_2", "Số Tiền"};
  static constexpr const char* kPlayerName = "Panel/PlayerName_btn/PlayerName_txt";

  std::string str_PhoneNumber;
  std::string str_ScoreNumber;
  std::string str_MoneyNumber;
  ::KeyBoardOpenType KeyBoardOpenType = ::KeyBoardOpenType::None;
  engine::Ref<engine::GameObject> m_ListViewObj;
  engine::Ref<engine::PanelMover> m_panelTradeMarketConfirmSell;
  // The dialog is shown. Shared by every dialog, and set back to false at each dialog's start, so
  // a dialog left open in an earlier visit of the scene opens at the first press.
  static bool isOpen;

  // Shows or hides the dialog; every button below it is disabled for half a second.
  void ToggleBar();
  void OnChoosePhoneEndEdit();
  void OnChooseScoreEndEdit();
  void OnChooseMoneyEndEdit();
  // Lists the offer as a new row of the list view, sets the fields back to their labels and
  // closes the dialog.
  void OnConfirmClick();
  engine::Routine DialogMoveIn(int PosMoveIn);
  void DisableButtonForSeconds(engine::GameObject& root, float DisableTime);

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  // The field's text, "" without the field.
  engine::GameObject* FieldObject(const Field& field) const;
  std::string FieldText(const Field& field) const;
  void ShowLabel(const Field& field);
};
