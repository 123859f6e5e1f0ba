/*
 * Runs one double-up game as a stake taken from the seat and paid back with the outcome. Show
 * takes the whole part of the win, deals seven cards and opens input; each guess goes through
 * ShowResult, which either schedules the next deal or ends the game. A last right guess, a wrong
 * guess, a take and CreditPending meet in End, which writes the seat and tells the slot screen.
 * inGame_ marks a stake not yet settled, while InputEnabled and InShowResult keep a second guess
 * out until the cards have moved.
 */
#include "minigames/slot/ui_double_game.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/time.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/ui_card.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_number.h"
#include "minigames/slot/zor_util.h"
#include "play/player_controller.h"
#include "state/constant.h"

namespace Zor {

engine::Ref<UIDoubleGame> UIDoubleGame::instance;

namespace {
constexpr std::int64_t kSeatMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

void UIDoubleGame::Awake() { instance = ref<UIDoubleGame>(); }

// Show sets shown_ before it activates the object, so a first Start that comes after Show leaves
// the open dialog visible.
void UIDoubleGame::Start() {
  if (!shown_) gameObject().SetActive(false);
}

void UIDoubleGame::OnDestroy() {
  // A dialog destroyed after another has registered itself must not clear the newer one's
  // reference.
  if (instance.get() == this) instance.reset();
}

void UIDoubleGame::Shuffle() {
  Deck.resize(52);
  std::iota(Deck.begin(), Deck.end(), 0);
  std::mt19937 generator(static_cast<std::uint32_t>(engine().random().Range(0, std::numeric_limits<int>::max())));
  std::shuffle(Deck.begin(), Deck.end(), generator);
  CardIndexInDeck = 0;
}

// A game with the default limit uses at most 11 cards: seven at the opening and one after each of
// the first four right guesses.
int UIDoubleGame::Deal() {
  if (Deck.size() != 52 || CardIndexInDeck < 0 || CardIndexInDeck >= 52) Shuffle();
  return Deck[static_cast<std::size_t>(CardIndexInDeck++)];
}

bool UIDoubleGame::Show(float win) {
  UIDoubleGame* self = instance.get();
  if (!self) {
    engine::Log::Warning("slot double-up dialog missing");
    return false;
  }
  if (self->inGame_) return false;  // one game at a time: its stake is already taken
  const std::int64_t seat = Constant::GetScoreByShooter(PlayerController::m_posShooter);
  // A win that is not finite gives a stake of 0, and the clamp comes before the cast because
  // converting a double beyond the integer's range is undefined. A win of 12.5 stakes 12.
  const double whole = std::isfinite(win) ? std::trunc(static_cast<double>(win)) : 0.0;
  const std::int64_t stake = static_cast<std::int64_t>(std::clamp(whole, 0.0, static_cast<double>(kSeatMax)));
  if (seat < stake) return false;
  Constant::SetScoreUser(static_cast<std::int32_t>(seat - stake), SceneSlotGame::kOtherDoubleUp);
  self->stake_ = static_cast<std::int32_t>(stake);
  if (SceneSlotGame* screen = SceneSlotGame::instance.get()) screen->OnDoubleGameStake(self->stake_);
  // Drops a hide still pending from the previous game, which would otherwise close this one while
  // its stake is out.
  self->CancelInvoke();
  self->shown_ = true;
  ZorUtil::PlaceAt(self->gameObject(), {0.0f, 0.0f, 0.0f});
  self->gameObject().SetActive(true);
  SceneSlotGame::uiState = 1;
  // The amounts keep the fraction that the stake dropped; End truncates only the difference
  // between them.
  self->CoinStart = self->CoinWins = win;
  self->SelectCount = 0;
  self->InShowResult = false;
  self->inGame_ = true;
  self->Shuffle();
  for (auto& card : self->CardsRight) {
    if (UICard* c = card.get()) {
      c->SetSymbolNumber(self->Deal());
      c->SetSide(true);
    }
  }
  for (UICard* c : {self->CardCenter.get(), self->CardDeck.get()}) {
    // Dealt before the null check, so an absent card object still uses up its place in the deck.
    const int value = self->Deal();
    if (!c) continue;
    c->SetSymbolNumber(value);
    c->SetSide(false);
  }
  self->UpdateText();
  if (engine::Image* dialog = self->Dialog.get()) {
    self->StartRoutine(ZorUtil::ImageScale(self->Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
  self->InputEnable(true);
  return true;
}

void UIDoubleGame::UpdateText() {
  if (engine::Text* t = Title.get()) {
    t->text = "Win <color=yellow>" + ZorNumber::Format(CoinWins, "#,##0.0") + "</color> Credits";
  }
  const bool over = SelectCount >= SelectCountMax;
  if (engine::Text* t = DoubleText.get()) {
    t->text = over ? std::string()
                   : "Double to \n<color=yellow>" + ZorNumber::Format(CoinWins * 2.0, "#,##0.0") + "</color> credits";
  }
  if (engine::Text* t = QuadText.get()) {
    t->text = over ? std::string()
                   : "Quadruple to \n<color=yellow>" + ZorNumber::Format(CoinWins * 4.0, "#,##0.0") + "</color> credits";
  }
}

void UIDoubleGame::InputEnable(bool enable) {
  InputEnabled = enable;
  for (auto& button : Buttons) {
    if (engine::Button* b = button.get()) b->interactable = enable;
  }
}

void UIDoubleGame::OnButtonDouble(int color) {
  ZorAudioManager::SoundPlay(0);
  const UICard* center = CardCenter.get();
  // Both sides must agree: colour 1 on a spade compares false with false and is right. Without a
  // centre card the guess counts as wrong.
  const bool red = center && UICard::isRedColor(static_cast<int>(center->Symbol));
  ShowResult(center && (color == 0) == red, 2.0f);
}

void UIDoubleGame::OnButtonQuad(int suit) {
  ZorAudioManager::SoundPlay(0);
  const UICard* center = CardCenter.get();
  ShowResult(center && static_cast<int>(center->Symbol) == suit, 4.0f);
}

void UIDoubleGame::ShowResult(bool right, float multiplier) {
  if (InShowResult || !InputEnabled || !inGame_) return;
  InShowResult = true;
  InputEnable(false);
  SelectCount += 1;
  if (UICard* center = CardCenter.get()) center->Flip();
  if (right) {
    ZorAudioManager::SoundPlay(3);
    CoinWins *= multiplier;
    if (SelectCount < SelectCountMax) {
      UpdateText();
      // InShowResult stays true until this call ends, so neither a guess nor a take gets in
      // between.
      Invoke("move", kMoveTime, [this] { CardMoveAnimationEnd(); });
      return;
    }
    End(CoinWins - CoinStart);
  } else {
    CoinWins = 0.0f;
    End(-CoinStart);
  }
  UpdateText();
  Invoke("hideDelay", kHideDelay, [this] { StartHide(); });
}

void UIDoubleGame::OnButtonTake() {
  if (!InputEnabled || InShowResult || !inGame_) return;
  ZorAudioManager::SoundPlay(0);
  InputEnable(false);
  End(CoinWins - CoinStart);
  StartHide();
}

void UIDoubleGame::End(float delta) {
  if (!inGame_) return;
  // Cleared along with stake_ before the seat and the screen are touched, so a repeated or nested
  // call returns at once and the stake is paid back once.
  inGame_ = false;
  // The stake comes back with the outcome: stake + trunc(delta) is 0 after a loss, never below.
  const std::int32_t stake = stake_;
  stake_ = 0;
  // Stake 12 from a win of 12.5: one double gives a delta of 12.5 and 24 points back, an immediate
  // take gives 12, and a wrong guess gives 12 - 12 = 0.
  const double back = std::max(0.0, static_cast<double>(stake) + std::trunc(static_cast<double>(delta)));
  const double seat = static_cast<double>(Constant::GetScoreByShooter(PlayerController::m_posShooter)) + back;
  Constant::SetScoreUser(static_cast<std::int32_t>(std::clamp(seat, 0.0, static_cast<double>(kSeatMax))),
                         SceneSlotGame::kOtherDoubleUp);
  if (SceneSlotGame* screen = SceneSlotGame::instance.get()) screen->OnDoubleGameEnd(delta, stake);
  else engine::Log::Warning("slot double-up: no slot screen for the outcome");
}

void UIDoubleGame::CreditPending() {
  if (!inGame_) return;
  InputEnable(false);
  End(CoinWins - CoinStart);
}

void UIDoubleGame::CardMoveAnimationEnd() {
  // Each card takes its right neighbour's value from the front on, then the last takes the
  // revealed centre, the centre the deck card, and the deck card a new deal. The order matters:
  // every value is copied before it is overwritten.
  for (std::size_t i = 0; i + 1 < CardsRight.size(); ++i) {
    UICard* to = CardsRight[i].get();
    const UICard* from = CardsRight[i + 1].get();
    if (to && from) to->SetSymbolNumber(from->GetIndexof52());
  }
  UICard* center = CardCenter.get();
  UICard* deck = CardDeck.get();
  if (UICard* last = CardsRight.back().get(); last && center) last->SetSymbolNumber(center->GetIndexof52());
  if (center && deck) center->SetSymbolNumber(deck->GetIndexof52());
  if (deck) deck->SetSymbolNumber(Deal());
  for (UICard* c : {deck, center}) {
    if (c) c->SetSide(false);
  }
  InputEnable(true);
  InShowResult = false;
}

// A take comes straight here and closes after 0.2 s; a deciding guess waits out kHideDelay first,
// 1.7 s in all.
void UIDoubleGame::StartHide() { Invoke("hide", kHideTime, [this] { Hide(); }); }

void UIDoubleGame::Hide() {
  shown_ = false;
  gameObject().SetActive(false);
  SceneSlotGame::uiState = 0;
}

void UIDoubleGame::Update() {
  if (!InputEnabled) return;
  const float t = engine().time().time() * 2.0f;
  const float ping = std::fmod(t, 2.0f);
  // A triangle wave with a period of one second: brightness 0.5 at time 0, 0.75 at 0.5 s, and
  // 0.625 at both 0.25 s and 0.75 s. With input off, the last shade stays.
  const float v = 0.5f + 0.25f * (ping <= 1.0f ? ping : 2.0f - ping);
  for (engine::Image* image : {DoubleBackground.get(), QuadBackground.get()}) {
    if (image) image->color = engine::Color{v, v, v, 1.0f};
  }
}

}  // namespace Zor
