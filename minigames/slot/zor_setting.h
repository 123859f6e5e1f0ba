#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "minigames/slot/zor_number.h"

namespace engine {
class RectTransform;
}

namespace Zor {

// The slot machine's stored settings and its shown credit, in the game's preference store
// (StorageLocal): "MusicVolume", "SoundVolume", "StageRunCount", "ShowInstruction" (ints; the
// volumes are on/off switches, 0 off and 100 on) and "Credit" (a float, the target of Gold).
// Created: loads (the first run, told by a missing "MusicVolume", writes the defaults 100, 100,
// 0, 100 and 2000 and sets bFirstRun); each frame: Gold's catch-up; destroyed: saves. A stored
// value out of its range (a volume other than 0 or 100 reads as on, a credit that is negative or
// not finite as 2000) is read as its default.
class ZorSetting : public engine::Component {
 public:
  static engine::Ref<ZorSetting> instance;
  static int MusicVolume;
  static int SoundVolume;
  static bool bFirstRun;
  static int StageRunCount;
  static int ShowInstruction;
  // The shown credit: VALUE, "#,##0.00", range [0, 1e10], from 2000.
  static ZorNumber Gold;

  static void Load();
  static void Save();
  // ZorUtil::MakeUIInsideScreen.
  static bool MakeUIInsideScreen(engine::RectTransform& tr);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The static members back at their defaults, no instance (tests).
  static void ResetForTests();
};

}  // namespace Zor
