#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "play/pending_win.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Zor {

class UICard;

// The double-up card game on the slot's shown win: a face-down centre card from a shuffled deck
// of 52; a right colour guess doubles the amount, a right suit quadruples it, a wrong guess loses
// it all; up to SelectCountMax guesses, or take the amount. The outcome (the final amount less the
// starting win) goes to SceneSlotGame::OnDoubleGameEnd exactly once per game.
//
// The game plays for points the seat holds: when it opens, the whole part of the win (the stake)
// is taken from the user's seat, and a seat that holds less refuses the game; at its end the seat
// gets back the stake plus the outcome truncated toward zero (nothing after a wrong guess). A game
// still open when the play is left is a pending win: it ends as a take of the amount it stands at.
//
// The dialog's moves are timed here: the next deal follows a right guess after kMoveTime, and the
// dialog closes kHideDelay after the end of a game (the close itself takes kHideTime).
class UIDoubleGame : public engine::Component, public PendingWin {
 public:
  static constexpr float kMoveTime = 0.4f;
  static constexpr float kHideDelay = 1.5f;
  static constexpr float kHideTime = 0.2f;

  static engine::Ref<UIDoubleGame> instance;

  engine::Ref<engine::Image> Dialog;
  engine::Ref<engine::Text> Title;
  engine::Ref<UICard> CardDeck;
  engine::Ref<UICard> CardCenter;
  std::array<engine::Ref<UICard>, 5> CardsRight;
  std::vector<engine::Ref<engine::Button>> Buttons;  // every guess button and the take button
  engine::Ref<engine::Image> DoubleBackground;
  engine::Ref<engine::Image> QuadBackground;
  engine::Ref<engine::Text> DoubleText;
  engine::Ref<engine::Text> QuadText;
  int SelectCountMax = 5;
  int SelectCount = 0;
  float CoinStart = 0.0f;
  float CoinWins = 0.0f;
  std::vector<int> Deck;
  int CardIndexInDeck = 0;
  bool InShowResult = false;
  bool InputEnabled = true;

  // Opens the game on `win`, taking its whole part from the user's seat. False, and nothing
  // opens, when the dialog is missing or the seat holds less than that.
  static bool Show(float win);
  // The points the open game took from the seat (0 once it has ended).
  std::int32_t Stake() const { return stake_; }

  // 0 red, 1 black.
  void OnButtonDouble(int color);
  // A CardType.
  void OnButtonQuad(int suit);
  void OnButtonTake();
  void CardMoveAnimationEnd();
  void Hide();
  void InputEnable(bool enable);
  void UpdateText();
  // Deck = 0..51 in an order drawn with std::shuffle from a generator seeded by the engine's
  // random; CardIndexInDeck = 0.
  void Shuffle();
  // The next card of the deck (the deck is shuffled again, should it ever run out).
  int Deal();
  // True while a game's outcome has not been handed over.
  bool InGame() const { return inGame_; }
  // A game still open ends as a take: the seat gets back the amount as it stands.
  void CreditPending() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowResult(bool right, float multiplier);
  void End(float delta);
  void StartHide();
  bool shown_ = false;
  bool inGame_ = false;
  std::int32_t stake_ = 0;
};

}  // namespace Zor
