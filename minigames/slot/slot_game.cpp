/*
 * Plays the slot machine as a set of phases stepped once a frame by Update. Spin charges the seat
 * and starts the reels; StepSpin then draws the deck, stops the reels one after another and ends
 * in CheckWin, which credits the seat and marks splashes as due. StepSplashes and ShowWinLine
 * present that result until InResult falls. InSpin, InResult and InSplashShow tell the phases
 * apart, while ActiveReel and SplashActive hold the place within them, so the order in which they
 * are written matters. The remaining code builds the markers and reels and lays them out.
 */
#include "minigames/slot/slot_game.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_polyline.h"
#include "minigames/slot/slot_colors.h"
#include "minigames/slot/uisg_reel.h"
#include "minigames/slot/zor_object_pool.h"
#include "play/player_controller.h"
#include "state/constant.h"

namespace Zor {
namespace {

constexpr int kLine = static_cast<int>(SplashType::Line);
constexpr int kPoolPerSymbol = 20;

// A triangle wave between 0 and 1 with period 2.
float PingPong(float t) {
  // fmod folds t into one period: t = 0 gives 0, t = 1 gives 1, t = 1.5 gives 0.5 and t = 2 is
  // back at 0. The sign of t makes no difference.
  const float m = std::fmod(std::fabs(t), 2.0f);
  return 1.0f - std::fabs(m - 1.0f);
}

// The engine's generator as a uniform random bit generator, for std::shuffle.
struct EngineBits {
  using result_type = std::uint32_t;
  static constexpr result_type min() { return 0; }
  // std::shuffle relies on min and max matching what operator() can return, so this goes with
  // Range(0, INT_MAX) leaving out its upper end. Change the two together.
  static constexpr result_type max() { return INT_MAX - 1; }
  result_type operator()() { return static_cast<result_type>(random->Range(0, INT_MAX)); }
  engine::Random* random;
};

// Reads the score afresh at each call, because the seat's score can move between a spin's charge
// and its credit.
std::int64_t UserSeatScore() { return Constant::GetScoreByShooter(PlayerController::m_posShooter); }

}  // namespace

engine::Ref<SlotGame> SlotGame::instance;

int SlotGame::EngineDraw::Range(int lo, int hi) { return game_.engine().random().Range(lo, hi); }

void SlotGame::EngineDraw::RangeMany(int lo, int hi, int* out, int count) {
  game_.engine().random().RangeMany(lo, hi, out, count);
}

void SlotGame::EngineDraw::DrawPlan(const engine::RangePlan& plan, int* out) {
  game_.engine().random().RangeMany(plan, out);
}

void SlotGame::Awake() {
  instance = ref<SlotGame>();
  tr = gameObject().ref();
  SplashCount.fill(0);
}

void SlotGame::OnDestroy() {
  // A newer machine may have taken over the instance in its own Awake; destroying the older one
  // must not clear it.
  if (instance.get() == this) instance.reset();
}

void SlotGame::Start() {
  // On refused tables nothing is built: no pool, reels or markers. The flag set here keeps Spin
  // from logging the same fault again.
  if (!rules.Prepare()) {
    engine::Log::Warning("slot machine disabled: " + rules.fault());
    reported_disabled_ = true;
    MatchLineHide();
    return;
  }
  ZorObjectPool& pool = ZorObjectPool::instance(engine());
  for (std::size_t id = 0; id < rules.Symbols.size(); ++id) {
    const std::string& path = rules.Symbols[id].path;
    if (engine().resources().HasTemplate(path)) {
      pool.AddPoolItem(path, kPoolPerSymbol);
    } else {
      engine::Log::Warning("slot machine: symbol " + std::to_string(id) + " has no template \"" + path.substr(0, 64) + "\"");
    }
  }
  // With the default sizes this gives 160 + 25 = 185, and a damping height of 160 * 0.4 = 64.
  SymbolSizePlusMargin = static_cast<float>(SymbolSize + MarginSize);
  DampingHeight = static_cast<float>(SymbolSize) * 0.4f;
  if (static_cast<int>(Reels.size()) != rules.ReelCount) SetReelCount(rules.ReelCount);
  // The markers must exist before the reordering below looks for them and before LineSet tints
  // them.
  MarkerCreate();
  // The highlight and then the win line are drawn over the reels and under the markers: the
  // highlight stands round the paying line's marker, the line runs from it through the cells, and
  // the marker's number stays to be read over both.
  for (engine::GameObject* over : {imgSelection ? &imgSelection->gameObject() : nullptr, line ? &line->gameObject() : nullptr}) {
    if (!over || !over->parent()) continue;
    // The place of the first marker among the machine's children, counted without `over`.
    int below = static_cast<int>(over->parent()->children().size()) - 1;
    for (const Marker& marker : Markers) {
      if (const engine::GameObject* go = marker.go.get(); go && go->parent() == over->parent()) {
        const int at = go->siblingIndex();
        // Taking `over` out of the list moves later siblings down by one. With `over` at 2 and the
        // first marker at 5, the target is 4, just under that marker. The highlight is placed
        // first, so the line then lands between it and the markers. Without markers the target is
        // the last place.
        below = std::min(below, at > over->siblingIndex() ? at - 1 : at);
      }
    }
    over->SetSiblingIndex(below);
  }
  LineSet(rules.LineMin);
  BetSet(0);
  SetRandomSymbolToReel();
  MatchLineHide();
  // One point for each reel plus one at either end, where the line can reach out to a marker.
  if (engine::UiPolyline* polyline = line.get()) polyline->points.assign(Reels.size() + 2, engine::Vector2{});
  gameResult.ResetGame();
}

SlotReturnCode SlotGame::Spin() {
  if (!rules.valid()) {
    if (!reported_disabled_) {
      reported_disabled_ = true;
      // An empty fault is reported as "not started", so a Spin before the tables were prepared
      // still logs a reason.
      engine::Log::Warning("slot machine disabled: " + (rules.fault().empty() ? std::string("not started") : rules.fault()));
    }
    return SlotReturnCode::Disabled;
  }
  if (InSpin) return SlotReturnCode::InSpin;
  const std::int64_t seat = UserSeatScore();
  // Gold restarts from the seat's whole points, dropping any fraction that earlier wins had left
  // in it.
  Gold = static_cast<float>(seat);
  // The rules decide whether the spin may start and what it costs. On a refusal this returns
  // before any reel or splash is touched.
  const SlotRules::SpinStart begun = rules.StartSpin(gameResult, seat);
  if (begun.code != SlotReturnCode::Success) return begun.code;
  if (begun.paid) {
    Constant::SetScoreUser(static_cast<std::int32_t>(begun.seatAfter), kOtherSlot);
    Gold = static_cast<float>(begun.seatAfter);
  }
  SplashCount.fill(0);
  MatchLineHide();
  for (auto& reel : Reels) {
    // Undoes the scaling that ShowWinLine left on the winning pictures.
    if (UISGReel* r = reel.get()) r->SymbolScaleReset();
  }
  for (auto& reel : Reels) {
    if (UISGReel* r = reel.get()) r->Spin();
  }
  SpinAge = 0.0f;
  // -1 means that the deck is not drawn yet; StepSpin and CreditPending both rely on it.
  ActiveReel = -1;
  InSpin = true;
  return SlotReturnCode::Success;
}

void SlotGame::LineSet(int value) {
  rules.LineSet(value);
  for (std::size_t i = 0; i < Markers.size(); ++i) {
    const Marker& marker = Markers[i];
    // Compares with rules.Line rather than `value`, so the tint follows the count the rules
    // settled on.
    const bool active = static_cast<int>(i) < rules.Line;
    if (engine::Image* image = marker.image.get()) {
      image->color = active && i < rules.Lines.size() ? ToEngineColor(rules.Lines[i].color)
                                                      : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    }
    if (engine::Text* text = marker.text.get()) {
      text->color = active ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    }
  }
}

void SlotGame::BetSet(int value) { rules.BetSet(value); }

bool SlotGame::Spinable() const { return Gold >= rules.NextSpinBet(gameResult) && !InSpin && !InResult; }

void SlotGame::ApplyResult() {
  rules.GetDeck(random_, Deck);
  const int rows = rules.RowCount;
  int scatters = 0;
  int bonuses = 0;
  bool indicated = false;
  for (std::size_t r = 0; r < Reels.size(); ++r) {
    UISGReel* reel = Reels[r].get();
    if (!reel) continue;
    std::vector<int> values(static_cast<std::size_t>(rows), -1);
    for (int k = 0; k < rows; ++k) {
      // The deck is stored reel by reel: with 3 rows, reel 2 row 1 is cell 2 * 3 + 1 = 7. Cells
      // beyond the deck stay -1.
      const std::size_t cell = r * static_cast<std::size_t>(rows) + static_cast<std::size_t>(k);
      if (cell < Deck.size()) values[static_cast<std::size_t>(k)] = Deck[cell];
    }
    reel->ApplyResult(values);
    // Tested before this reel's own symbols are counted, so only reels to its left matter:
    // scatters on reels 0 and 1 lengthen reel 2 and those after it. Only the first lengthened reel
    // gets bSlotIndicateFirst.
    if (scatters >= 2 || bonuses >= 2) {
      reel->MinimumRotateDistance = MinimumRotateDistancePredict;
      if (!indicated) reel->bSlotIndicateFirst = indicated = true;
    }
    for (int id : values) {
      if (id < 0 || static_cast<std::size_t>(id) >= rules.Symbols.size()) continue;
      scatters += rules.Symbols[static_cast<std::size_t>(id)].type == SymbolType::Scatter;
      bonuses += rules.Symbols[static_cast<std::size_t>(id)].type == SymbolType::Bonus;
    }
  }
}

void SlotGame::CheckWin() {
  rules.CheckSpinWin(Deck, gameResult);
  Gold += gameResult.SpinWin;
  // Starts from the seat's present score, not from Gold, which is a float that may carry fractions
  // and dates from the start of the spin.
  const std::int64_t credited = SlotRules::SeatAfterCredit(UserSeatScore(), gameResult.SpinWin);
  Constant::SetScoreUser(static_cast<std::int32_t>(credited), kOtherSlot);
  WinOffset = 0;
  WinShowAge = 0.0f;
  const int reels = static_cast<int>(Reels.size());
  for (const WinItem& win : gameResult.Wins) {
    if (win.Matches == reels) {
      SplashCount[static_cast<std::size_t>(SplashType::FiveInRow)] = 1;
      break;
    }
  }
  if (gameResult.SpinWin > 0.001f) SplashCount[kLine] = 1;
  if (gameResult.NewFreeSpinCount >= 1) SplashCount[static_cast<std::size_t>(SplashType::FreeSpin)] = 1;
  // The free spins are over once the count has passed the total, for example 11 against a total of
  // 10.
  if (gameResult.FreeSpinTotalCount >= 1 && gameResult.FreeSpinCount > gameResult.FreeSpinTotalCount) {
    SplashCount[static_cast<std::size_t>(SplashType::FreeSpinEnd)] = 1;
  }
  // From here Spinable answers false, and StepSplashes walks the types from 0 until it clears
  // InResult.
  InResult = true;
  SplashActive = 0;
}

void SlotGame::CreditPending() {
  if (!InSpin) return;
  // From 0 upwards the deck is already drawn, and drawing again would replace the result the reels
  // were given.
  if (ActiveReel == -1) {
    ActiveReel = 0;
    ApplyResult();
  }
  ActiveReel = static_cast<int>(Reels.size());
  // Cleared before the credit, so a second call, or StepSpin on a later frame, finds no spin and
  // cannot pay the win twice.
  InSpin = false;
  CheckWin();
  SpinEndCallback.Invoke();
}

void SlotGame::Simulation() {
  // Prepares the tables when needed, so the statistics can also be run before Start.
  if (!rules.valid() && !rules.Prepare()) return;
  resultTest = rules.Simulation(random_, SimulationCount);
}

void SlotGame::MarkerCreate() {
  for (Marker& marker : Markers) {
    if (engine::GameObject* go = marker.go.get()) engine().Destroy(*go);
  }
  Markers.clear();
  if (prefMarker.empty()) return;
  for (std::size_t i = 0; i < rules.Lines.size(); ++i) {
    engine::GameObject* go = engine().Instantiate(prefMarker, &gameObject());
    if (!go) return;
    char name[32];
    std::snprintf(name, sizeof name, "Marker %02d", static_cast<int>(i));
    go->SetName(name);
    go->SetLocalScale({1.0f, 1.0f, 1.0f});
    UISGReel::SetLocal(*go, {0.0f, 0.0f});
    Markers.emplace_back(static_cast<int>(i), rules.Lines[i], *go);
  }
  // A true shuffle driven by the engine's generator puts the markers in a random order.
  std::vector<Marker*> order;
  // Shuffles pointers and leaves Markers itself in line order, because LineSet and ShowWinLine use
  // a line's index to find its marker.
  for (Marker& marker : Markers) order.push_back(&marker);
  std::shuffle(order.begin(), order.end(), EngineBits{&engine().random()});
  // The first half goes to the left column and the rest to the right, each staggered between two x
  // values. With 20 markers h = 10 and b = -5, so both columns run from y = -110 to 88 in steps of
  // 22. An odd count puts the extra marker on the right.
  const int m = static_cast<int>(order.size());
  const int h = m / 2;
  const int b = -(m / 4);
  for (int k = 0; k < m; ++k) {
    engine::GameObject* go = order[static_cast<std::size_t>(k)]->go.get();
    if (!go) continue;
    float x;
    float y;
    if (k < h) {
      x = (k % 2 == 1) ? -489.0f : -515.0f;
      y = static_cast<float>((b + k) * 22);
    } else {
      x = (k % 2 == 0) ? 489.0f : 515.0f;
      y = static_cast<float>((b + k - h) * 22);
    }
    UISGReel::SetLocal(*go, {x, y});
  }
}

void SlotGame::MatchLineHide() {
  // Only the alpha hides them; ShowWinLine makes them visible again by setting the line's colour.
  const engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
  if (engine::UiPolyline* polyline = line.get()) polyline->color = clear;
  if (engine::Image* image = imgSelection.get()) image->color = clear;
}

void SlotGame::SetRandomSymbolToReel() {
  for (auto& reel : Reels) {
    if (UISGReel* r = reel.get()) r->SetSymbolRandom();
  }
}

void SlotGame::SetReelCount(int n) {
  n = std::clamp(n, 3, SlotRules::kMaxReels);
  for (auto& reel : Reels) {
    if (UISGReel* r = reel.get()) {
      // The pictures are released while the reel still exists, before its object is destroyed.
      r->ReleasePictures();
      engine().Destroy(r->gameObject());
    }
  }
  Reels.clear();
  for (int i = 0; i < n; ++i) {
    engine::GameObject& object = gameObject().scene().CreateObject("Reel" + std::to_string(i), &gameObject());
    auto& rect = object.AddComponent<engine::RectTransform>(static_cast<float>(SymbolSize), static_cast<float>(SymbolSize));
    rect.SetAnchor({0.5f, 0.5f});
    object.SetLocalScale({1.0f, 1.0f, 1.0f});
    auto& reel = object.AddComponent<UISGReel>();
    reel.Init(*this, i);
    Reels.push_back(reel.ref<UISGReel>());
  }
  RepositionSymbols();
}

void SlotGame::SetRowCount(int n) {
  // Set before Init and RepositionSymbols, since the layout reads the row count from the rules.
  rules.RowCount = std::clamp(n, 1, SlotRules::kMaxRows);
  for (std::size_t i = 0; i < Reels.size(); ++i) {
    if (UISGReel* r = Reels[i].get()) r->Init(*this, static_cast<int>(i));
  }
  RepositionSymbols();
}

void SlotGame::SetSymbolSize(int n) {
  SymbolSize = n;
  RepositionSymbols();
}

void SlotGame::SetMarginSize(int n) {
  MarginSize = n;
  RepositionSymbols();
}

void SlotGame::RepositionSymbols() {
  // Centres the grid on the machine: 5 reels at a pitch of 185 stand at x = -370, -185, 0, 185 and
  // 370, and 3 rows at y = -185, 0 and 185. Cells from index `rows` up continue at the same pitch.
  const float pitch = static_cast<float>(SymbolSize + MarginSize);
  const int n = static_cast<int>(Reels.size());
  const int rows = rules.RowCount;
  for (int i = 0; i < n; ++i) {
    UISGReel* reel = Reels[static_cast<std::size_t>(i)].get();
    if (!reel) continue;
    UISGReel::SetLocal(reel->gameObject(), {static_cast<float>(n - 1) * pitch * -0.5f + static_cast<float>(i) * pitch, 0.0f});
    for (std::size_t j = 0; j < reel->SymbolPos.size(); ++j) {
      reel->SymbolPos[j] = {0.0f, static_cast<float>(rows - 1) * pitch * -0.5f + static_cast<float>(j) * pitch};
      if (engine::GameObject* picture = reel->Symbols[j].get()) UISGReel::SetLocal(*picture, reel->SymbolPos[j]);
    }
  }
}

engine::Vector2 SlotGame::MachineLocal(const engine::GameObject& object) const {
  engine::Vector2 at;
  // Adds up local positions from the object to just below the machine. Scale and rotation are not
  // applied, so a pulsing picture keeps its point.
  for (const engine::GameObject* o = &object; o && o != &gameObject(); o = o->parent()) at += UISGReel::LocalOf(*o);
  return at;
}

void SlotGame::ShowWinLine() {
  const auto& wins = gameResult.Wins;
  if (wins.empty() || WinOffset < 0 || static_cast<std::size_t>(WinOffset) >= wins.size()) {
    // With nothing left to show, the Line splash is ended here; the cleared count lets
    // StepSplashes move on to the next type.
    WinOffset = 0;
    SplashCount[kLine] = 0;
    InSplashShow = false;
    return;
  }
  const WinItem& w = wins[static_cast<std::size_t>(WinOffset)];
  if (w.Line < 0 || static_cast<std::size_t>(w.Line) >= rules.Lines.size()) return;
  const Zor::Line& L = rules.Lines[static_cast<std::size_t>(w.Line)];
  // With 2 blinks in 1.2 s the wave's argument runs from 0 to 4, which is two full pulses between
  // scale 1 and 1.2. At 0.3 s it is 1, the first peak. A whole number of blinks ends near scale 1,
  // ready for the next line.
  const float pulse = 1.0f + 0.2f * PingPong(WinShowAge * 2.0f * static_cast<float>(WinShowBlinkCount) / WinShowPeriod);
  const engine::Color colour = ToEngineColor(L.color);
  engine::Vector2 highlight;
  if (engine::Image* image = imgSelection.get()) {
    image->color = colour;
    if (static_cast<std::size_t>(w.Line) < Markers.size()) {
      if (engine::GameObject* marker = Markers[static_cast<std::size_t>(w.Line)].go.get()) {
        UISGReel::SetLocal(image->gameObject(), MachineLocal(*marker));
      }
    }
    highlight = MachineLocal(image->gameObject());
  }
  engine::UiPolyline* polyline = line.get();
  const std::size_t n = Reels.size();
  if (polyline) {
    polyline->color = colour;
    polyline->points.resize(n + 2);
  }
  const int rows = rules.RowCount;
  for (std::size_t r = 0; r < n; ++r) {
    UISGReel* reel = Reels[r].get();
    if (!reel) continue;
    // Reels beyond the line's own table reuse its last row.
    const int row = L.Slots[std::min<std::size_t>(r, Zor::Line::kReels - 1)];
    if (row < 0 || row >= rows || static_cast<std::size_t>(row) >= reel->Symbols.size()) continue;
    engine::GameObject* picture = reel->Symbols[static_cast<std::size_t>(row)].get();
    // Point 0 is kept for the left end, so reel r takes point r + 1.
    if (polyline) polyline->points[r + 1] = picture ? MachineLocal(*picture) : MachineLocal(reel->gameObject());
    const std::size_t cell = r * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row);
    const int id = cell < Deck.size() ? Deck[cell] : -1;
    const bool valid = id >= 0 && static_cast<std::size_t>(id) < rules.Symbols.size();
    if (valid && (id == w.SymbolIdx || rules.Symbols[static_cast<std::size_t>(id)].IsWild())) {
      // A reel with a SymbolFC picture pulses that one instead of the single cell's.
      engine::GameObject* shown = reel->SymbolFC ? reel->SymbolFC.get() : picture;
      if (shown) shown->SetLocalScale({pulse, pulse, 1.0f});
    }
  }
  if (polyline && n > 0) {
    // The line ends at the highlight on whichever side it stands. The opposite end is folded onto
    // the nearest reel's point, so nothing sticks out there.
    if (highlight.x >= 0.0f) {
      polyline->points[0] = polyline->points[1];
      polyline->points[n + 1] = highlight;
    } else {
      polyline->points[0] = highlight;
      polyline->points[n + 1] = polyline->points[n];
    }
  }
  WinShowAge += engine().time().deltaTime();
  if (WinShowAge > WinShowPeriod) {
    // Subtracting the period rather than zeroing keeps the overshoot, so 1.21 s carries 0.01 s
    // into the next line.
    WinShowAge -= WinShowPeriod;
    ++WinOffset;
    if (static_cast<std::size_t>(WinOffset) >= wins.size()) {
      WinOffset = 0;
      SplashCount[kLine] = 0;
      InSplashShow = false;
    }
  }
}

void SlotGame::StepSplashes() {
  if (SplashActive < kSplashTypes) {
    if (SplashActive < 0) SplashActive = 0;
    int& due = SplashCount[static_cast<std::size_t>(SplashActive)];
    if (due == 1 && !SplashShowCallback.empty()) {
      // Raised before the callback because a handler may end the splash within the call; set
      // afterwards, it would stay true with nothing left to clear it.
      InSplashShow = true;
      if (SplashActive != kLine) SplashShowCallback.Invoke(SplashActive);
      // Returns without advancing: this type stays current until its count is cleared. The Line
      // splash is cleared by ShowWinLine, the others by the handler.
      return;
    }
    if (due == 1) due = 0;
    ++SplashActive;
  }
  if (SplashActive >= kSplashTypes) {
    // Lowered before the callback, so that a handler asking Spinable is not held back by the
    // result that has just ended.
    InResult = false;
    if (!SplashEndCallback.empty()) {
      SplashEndCallback.Invoke();
      MatchLineHide();
    }
  }
}

void SlotGame::StepSpin() {
  if (ActiveReel == -1) {
    SpinAge += engine().time().deltaTime();
    if (SpinAge > 0.5f) {
      ActiveReel = 0;
      ApplyResult();
      if (!Reels.empty() && Reels[0]) Reels[0]->Stop();
    }
    return;
  }
  if (ActiveReel < 0 || static_cast<std::size_t>(ActiveReel) >= Reels.size()) return;
  UISGReel* reel = Reels[static_cast<std::size_t>(ActiveReel)].get();
  // A missing reel counts as settled, so a gap in Reels does not hold up the spin.
  if (reel && !reel->Completed()) return;
  ReelStopCallback.Invoke(ActiveReel);
  ++ActiveReel;
  if (static_cast<std::size_t>(ActiveReel) >= Reels.size()) {
    InSpin = false;
    CheckWin();
    SpinEndCallback.Invoke();
  } else if (UISGReel* next = Reels[static_cast<std::size_t>(ActiveReel)].get()) {
    next->Stop();
  }
}

void SlotGame::Update() {
  // Runs first, so a win line that finishes lets StepSplashes go on in the same frame. StepSpin
  // runs last, so a spin that ends in it has its splashes begin on the next frame.
  if (InSplashShow && SplashActive == kLine) ShowWinLine();
  if (!InSpin && InResult && !InSplashShow) StepSplashes();
  if (InSpin) StepSpin();
}

}  // namespace Zor
