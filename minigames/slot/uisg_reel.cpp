/*
 * Makes a short strip of cells look like an endless reel: Update moves the whole reel down, and
 * after one pitch it jumps the reel back up while SymbolShiftDown hands each picture to the cell
 * below and feeds a new one at the top. Spin and ApplyResult only prepare state that Update acts
 * on later. Init comes first because the cells need the machine's table, and ApplyResult must
 * follow Spin, which clears bWildFCExist. Pictures are borrowed from the pool, so a reference is
 * dropped only after its picture has been returned or moved to another cell.
 */
#include "minigames/slot/uisg_reel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/zor_object_pool.h"

namespace Zor {

engine::Vector2 UISGReel::LocalOf(const engine::GameObject& object) {
  // An interface element sits at its anchored position plus its object's local position.
  const engine::Vector2 own = object.localPosition().xy();
  if (const auto* rect = object.GetComponent<engine::RectTransform>()) return rect->anchoredPosition + own;
  return own;
}

// Puts the whole position into the anchored position and zeroes local x and y, so LocalOf reads
// back exactly what was set. An anchored y of -30 with a local y of 5 reads as -25; leaving the 5
// in place would add it again after every write.
void UISGReel::SetLocal(engine::GameObject& object, engine::Vector2 position) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = position;
    object.SetLocalPosition({0.0f, 0.0f, object.localPosition().z});
    return;
  }
  object.SetLocalPosition({position.x, position.y, object.localPosition().z});
}

void UISGReel::Init(SlotGame& machine, int id) {
  tr = gameObject().ref();
  ID = id;
  game = machine.ref<SlotGame>();
  const int rows = machine.rules.RowCount;
  // Must run before the assign calls below, which overwrite the references needed to return the
  // old pictures.
  ReleasePictures();
  // All positions start at zero, so the pictures made below lie on one another until SymbolPos is
  // filled in and applied.
  SymbolPos.assign(static_cast<std::size_t>(rows + 1), engine::Vector2{});
  Symbols.assign(static_cast<std::size_t>(rows + 1), engine::Ref<engine::GameObject>{});
  FinalValues.assign(static_cast<std::size_t>(rows), 0);
  for (int j = 0; j <= rows; ++j) {
    SetSymbol(j, 0);
    if (engine::GameObject* cell = Symbols[static_cast<std::size_t>(j)].get()) cell->SetName("Symbol" + std::to_string(j));
  }
}

void UISGReel::ReleasePictures() {
  ZorObjectPool& pool = ZorObjectPool::instance(engine());
  for (auto& cell : Symbols) {
    if (engine::GameObject* picture = cell.get()) pool.Unspawn(*picture);
    cell.reset();
  }
  if (engine::GameObject* column = SymbolFC.get()) pool.Unspawn(*column);
  SymbolFC.reset();
}

void UISGReel::Spin() {
  SlotGame* machine = game.get();
  if (!machine) return;
  Speed = 0.0f;
  // Reloaded for each spin because Update counts it down to zero or below.
  MinimumRotateDistance = machine->MinimumRotateDistance;
  bSlotIndicateFirst = false;
  StopOffset = -2;
  SpinCount = 0;
  bWildFCExist = false;
  const engine::Vector2 at = LocalOf(gameObject());
  SetLocal(gameObject(), {at.x, 0.0f});
  // The hidden cell is the first to scroll into view, so it gets a fresh symbol before the reel
  // moves.
  SetSymbol(machine->rules.RowCount, GetRandom());
  InSpin = true;
  InStop = false;
  InDamping = false;
}

// Needs one value per row, since Update indexes FinalValues up to RowCount - 1 without a size
// check. With fewer than 3 rows a WildFC id stays in the list and SetSymbol turns it into a Wild
// when it is drawn.
void UISGReel::ApplyResult(const std::vector<int>& values) {
  FinalValues = values;
  bWildFCExist = false;
  SlotGame* machine = game.get();
  if (!machine || machine->rules.RowCount < 3) return;
  const int wild = machine->rules.GetSymbolIdxByType(SymbolType::Wild);
  for (int& v : FinalValues) {
    if (v >= 0 && static_cast<std::size_t>(v) < machine->rules.Symbols.size() &&
        machine->rules.Symbols[static_cast<std::size_t>(v)].type == SymbolType::WildFC) {
      bWildFCExist = true;
      v = wild;
    }
  }
}

void UISGReel::SetSymbolRandom() {
  for (std::size_t j = 0; j < Symbols.size(); ++j) SetSymbol(static_cast<int>(j), GetRandom());
}

void UISGReel::SymbolScaleReset() {
  for (auto& cell : Symbols) {
    if (engine::GameObject* picture = cell.get()) picture->SetLocalScale({1.0f, 1.0f, 1.0f});
  }
  if (engine::GameObject* column = SymbolFC.get()) column->SetLocalScale({1.0f, 1.0f, 1.0f});
}

int UISGReel::GetRandom() {
  SlotGame* machine = game.get();
  const int count = machine ? static_cast<int>(machine->rules.Symbols.size()) : 0;
  return engine().random().Range(0, count);
}

// The column picture belongs to no cell, so the shift of the cells does not move it. Lowering it
// by one pitch cancels the reel's jump up and keeps it still on screen.
void UISGReel::MoveColumnDown(float pitch) {
  if (engine::GameObject* column = SymbolFC.get()) {
    const engine::Vector2 at = LocalOf(*column);
    SetLocal(*column, {at.x, at.y - pitch});
  }
}

void UISGReel::SymbolShiftDown(int value) {
  SlotGame* machine = game.get();
  if (!machine || Symbols.empty()) return;
  ZorObjectPool& pool = ZorObjectPool::instance(engine());
  const int rows = machine->rules.RowCount;
  const float pitch = machine->SymbolSizePlusMargin;
  ++SpinCount;
  // StopOffset is -1 exactly when the first result row is being fed. A column left by the last
  // spin goes away on shift number RowCount, and a new one needs SymbolFC empty, so the spin must
  // have made more shifts than that by now.
  if (bWildFCExist && !SymbolFC && StopOffset == -1 && rows > 2) {
    const Symbol* column = machine->rules.GetSymbolByType(SymbolType::WildFC);
    if (!column) {
      engine::Log::Diagnostic("No Wild-FullColumn found!!!");
    } else if (engine::GameObject* picture = pool.Spawn(column->path, &gameObject())) {
      picture->SetLocalScale({1.0f, 1.0f, 1.0f});
      const engine::Vector2 top = SymbolPos[static_cast<std::size_t>(rows - 1)];
      SetLocal(*picture, {top.x, top.y + pitch * static_cast<float>(rows - 1) * 0.5f});
      SymbolFC = picture->ref();
    }
  } else if (SymbolFC && SpinCount == rows) {
    // The previous spin's column picture has scrolled out of sight.
    pool.Unspawn(*SymbolFC.get());
    SymbolFC.reset();
  }
  if (engine::GameObject* bottom = Symbols[0].get()) pool.Unspawn(*bottom);
  for (int j = 0; j < rows; ++j) Symbols[static_cast<std::size_t>(j)] = Symbols[static_cast<std::size_t>(j + 1)];
  // The top picture now belongs to the cell below. Without this reset SetSymbol would take it for
  // the old picture of the top cell and return it to the pool while it is still in view.
  Symbols[static_cast<std::size_t>(rows)].reset();
  SetSymbol(rows, value);
  for (std::size_t j = 0; j < Symbols.size(); ++j) {
    if (engine::GameObject* picture = Symbols[j].get()) {
      SetLocal(*picture, SymbolPos[j]);
      picture->SetName("Symbol" + std::to_string(j));
    }
  }
  // SetSymbol may have added a child after the column picture, so the column is made the last
  // sibling again to stay over the cells.
  if (engine::GameObject* column = SymbolFC.get()) column->SetSiblingIndex(static_cast<int>(gameObject().children().size()) - 1);
}

void UISGReel::SetSymbol(int j, int value) {
  SlotGame* machine = game.get();
  if (!machine || j < 0 || static_cast<std::size_t>(j) >= Symbols.size()) return;
  ZorObjectPool& pool = ZorObjectPool::instance(engine());
  auto& cell = Symbols[static_cast<std::size_t>(j)];
  // The old picture goes back before the id is checked, which is how an id outside the table
  // leaves the cell empty.
  if (engine::GameObject* old = cell.get()) pool.Unspawn(*old);
  cell.reset();
  const auto& table = machine->rules.Symbols;
  if (value < 0 || static_cast<std::size_t>(value) >= table.size()) return;
  // GetRandom can draw a WildFC too; a single cell shows it as a Wild.
  if (table[static_cast<std::size_t>(value)].type == SymbolType::WildFC) {
    value = machine->rules.GetSymbolIdxByType(SymbolType::Wild);
    if (value < 0) return;
  }
  engine::GameObject* picture = pool.Spawn(table[static_cast<std::size_t>(value)].path, &gameObject());
  if (!picture) return;
  picture->SetLocalScale({1.0f, 1.0f, 1.0f});
  SetLocal(*picture, SymbolPos[static_cast<std::size_t>(j)]);
  picture->SetName("Symbol" + std::to_string(j));
  cell = picture->ref();
}

void UISGReel::Update() {
  SlotGame* machine = game.get();
  if (!InSpin || !machine) return;
  const float frame = engine().time().deltaTime();
  const float dt = std::min(frame, 0.1f);
  const float pitch = machine->SymbolSizePlusMargin;
  const int rows = machine->rules.RowCount;
  const engine::Vector2 at = LocalOf(gameObject());
  float y = at.y;
  if (!InStop || MinimumRotateDistance > 0.0f) {
    Speed = std::min(Speed + dt * machine->Acceleration, machine->SpeedMax);
    y -= dt * Speed;
    if (InStop) MinimumRotateDistance -= dt * Speed;
    // With a pitch of 100, a y of -104 becomes -4 and every picture drops one cell, so nothing
    // appears to jump. A step longer than the pitch leaves its remainder in y for the next frame.
    if (y < -pitch) {
      MoveColumnDown(pitch);
      y += pitch;
      SymbolShiftDown(GetRandom());
    }
  } else if (StopOffset < rows) {
    y -= dt * Speed;
    if (y < -pitch) {
      MoveColumnDown(pitch);
      // With 3 rows, StopOffset runs -2, -1, 0, 1, 2 and feeds random, FinalValues[0], [1], [2],
      // random. The last feed pushes the first result from the hidden cell's neighbour down to
      // cell 0. StopOffset grows only after SymbolShiftDown, which tests its old value.
      const int value = (StopOffset < -1 || StopOffset >= rows - 1)
                            ? GetRandom()
                            : FinalValues[static_cast<std::size_t>(StopOffset + 1)];
      SymbolShiftDown(value);
      y += pitch;
      ++StopOffset;
    }
  } else if (!InDamping) {
    y -= dt * Speed;
    // Reached once all rows are fed: the reel runs on at its last speed until it is past the
    // damping depth.
    if (y < -machine->DampingHeight) InDamping = true;
  } else if (std::trunc(y) == 0.0f) {
    // Less than one unit from rest counts as arrived. Clearing both flags is what makes
    // Completed() true.
    y = 0.0f;
    InSpin = false;
    InStop = false;
  } else {
    // Moves y a fraction of the way to 0: a BoundSpeed of 10 and a frame of 0.02 s give 0.2, so
    // -20 becomes -16. The clamp to 1 keeps a long frame from overshooting 0.
    const float t = std::clamp(machine->BoundSpeed * frame, 0.0f, 1.0f);
    y = y + (0.0f - y) * t;
  }
  SetLocal(gameObject(), {at.x, y});
}

}  // namespace Zor
