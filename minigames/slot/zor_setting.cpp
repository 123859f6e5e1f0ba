/*
 * Keeps the slot machine's switches and shown credit in one static struct and moves them to and
 * from the preference store. Awake puts the credit at its default and then loads, Update advances
 * the credit by the frame time, and OnDestroy writes everything back.
 */
#include "minigames/slot/zor_setting.h"

#include <cmath>

#include "engine/engine.h"
#include "minigames/slot/zor_util.h"
#include "state/storage_local.h"

namespace Zor {
namespace {

int Switch(int stored) { return stored == 0 ? 0 : 100; }

}  // namespace

ZorSetting::Statics ZorSetting::statics_;

void ZorSetting::ResetForTests() { statics_ = Statics{}; }

void ZorSetting::Load() {
  if (!StorageLocal::exist("MusicVolume")) {
    Save();
    bFirstRun = true;
    return;
  }
  MusicVolume = Switch(StorageLocal::getInt("MusicVolume"));
  SoundVolume = Switch(StorageLocal::getInt("SoundVolume"));
  StageRunCount = StorageLocal::getInt("StageRunCount");
  ShowInstruction = StorageLocal::getInt("ShowInstruction");
  const double credit = StorageLocal::getFloat("Credit");
  Gold.ChangeTo(std::isfinite(credit) && credit >= 0.0 ? credit : kCreditDefault);
}

void ZorSetting::Save() {
  StorageLocal::setInt("MusicVolume", MusicVolume);
  StorageLocal::setInt("SoundVolume", SoundVolume);
  StorageLocal::setInt("StageRunCount", StageRunCount);
  StorageLocal::setInt("ShowInstruction", ShowInstruction);
  // The target is stored, not the figure still counting towards it, so saving in mid-count keeps
  // the full credit.
  StorageLocal::setFloat("Credit", static_cast<float>(Gold.Target()));
}

void ZorSetting::Awake() {
  instance = ref<ZorSetting>();
  // Must precede Load: on a first run Load saves whatever Gold holds as the stored credit.
  Gold = GoldOf(kCreditDefault);
  Load();
}

void ZorSetting::Update() { Gold.Update(engine().time().deltaTime()); }

void ZorSetting::OnDestroy() {
  Save();
  if (instance.get() == this) instance.reset();
}

bool ZorSetting::MakeUIInsideScreen(engine::RectTransform& tr) { return ZorUtil::MakeUIInsideScreen(tr); }

}  // namespace Zor
