#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
}

namespace Zor {

class SlotGame;

// One reel of the slot machine, a child of the machine's object: RowCount visible cells and one
// hidden cell above them, each showing a symbol picture taken from the object pool. The reel's
// local y (its RectTransform's anchored position) is its scroll offset.
//
// A spin: Spin() starts it (it accelerates to SpeedMax); Stop() orders it to stop; it then runs
// MinimumRotateDistance more units, feeds one random symbol, the result rows bottom row first and
// one more random symbol, overshoots below -DampingHeight and settles back to 0; Completed() is then
// true and cells 0 .. RowCount - 1 show FinalValues. At most one cell is fed per frame and at most
// 0.1 s of motion is counted per frame. A result with a WildFC shows an ordinary Wild in its cell
// and, with 3 rows or more, the full-column picture over the reel.
class UISGReel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tr;
  engine::Ref<SlotGame> game;
  bool InSpin = false;
  bool InStop = false;
  int ID = 0;
  // The local position of each cell; index 0 the bottom row, RowCount the hidden cell.
  std::vector<engine::Vector2> SymbolPos;
  // The picture in each cell, same indexing.
  std::vector<engine::Ref<engine::GameObject>> Symbols;
  engine::Ref<engine::GameObject> SymbolFC;
  bool bWildFCExist = false;
  // The symbol ids to stop on, bottom row first.
  std::vector<int> FinalValues;
  float Speed = 0.0f;
  float MinimumRotateDistance = 0.0f;
  bool bSlotIndicateFirst = false;
  int StopOffset = -2;
  bool InDamping = false;
  int SpinCount = 0;

  // Binds the reel to its machine and gives each cell a picture of symbol 0.
  void Init(SlotGame& machine, int id);
  void Spin();
  void Stop() { InStop = true; }
  bool Completed() const { return !InStop && !InSpin; }
  // The rows to stop on (RowCount ids, bottom first); WildFC entries become the first Wild.
  void ApplyResult(const std::vector<int>& values);
  void SetSymbolRandom();
  void SymbolScaleReset();
  // A symbol id drawn evenly from the whole table (the filler of a moving reel).
  int GetRandom();
  void SymbolShiftDown(int value);
  // Shows symbol `value` in cell j; an id outside the table shows nothing.
  void SetSymbol(int j, int value);
  // Returns every picture to the pool (before the reel is rebuilt or destroyed).
  void ReleasePictures();

  // The reel's motion, once a frame.
  void Update() override;

  // The local position of an interface object (its anchored position plus its object's local
  // position, which the setter zeroes) or of a plain object.
  static engine::Vector2 LocalOf(const engine::GameObject& object);
  static void SetLocal(engine::GameObject& object, engine::Vector2 position);

 private:
  void MoveColumnDown(float pitch);
};

}  // namespace Zor
