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
  // The process-wide values, with their start values as member initialisers: a fresh Statics is
  // a process that has just started, and the test world's reset assigns one.
  struct Statics {
    engine::Ref<ZorSetting> instance;
    int MusicVolume = 100;
    int SoundVolume = 100;
    bool bFirstRun = false;
    int StageRunCount = 0;
    int ShowInstruction = 100;
    // The shown credit: VALUE, "#,##0.00", range [0, 1e10], from 2000.
    ZorNumber Gold = GoldOf(kCreditDefault);
  };
  static constexpr double kCreditDefault = 2000.0;
  // The credit's number at `credit`.
  static ZorNumber GoldOf(double credit) { return ZorNumber(IncType::VALUE, "#,##0.00", 0.0, 1e10, credit); }

 private:
  static Statics statics_;

 public:
  static inline engine::Ref<ZorSetting>& instance = statics_.instance;
  static inline int& MusicVolume = statics_.MusicVolume;
  static inline int& SoundVolume = statics_.SoundVolume;
  static inline bool& bFirstRun = statics_.bFirstRun;
  static inline int& StageRunCount = statics_.StageRunCount;
  static inline int& ShowInstruction = statics_.ShowInstruction;
  static inline ZorNumber& Gold = statics_.Gold;

  static void Load();
  static void Save();
  // ZorUtil::MakeUIInsideScreen.
  static bool MakeUIInsideScreen(engine::RectTransform& tr);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // A fresh Statics: the defaults, no instance (the test world's reset).
  static void ResetForTests();
};

}  // namespace Zor
