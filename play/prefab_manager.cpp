/*
 * Tests a fixed list of resource paths against the engine's Resources once, at load time, so that
 * later look-ups are plain reads of stored strings. Start runs on a scene component but fills the
 * object behind Instance(), which the look-ups and other code then read. Until a load has run, all
 * paths there are empty, so a caller sees the same result as for missing resources. FishTemplate,
 * BulletTemplate and DigitSprite check their number first and hand out references into the
 * catalogue, not copies.
 */
#include "play/prefab_manager.h"

#include <memory>

#include "engine/engine.h"
#include "engine/resources.h"

namespace {

// The look-ups return references, so their "nothing" answer needs a string that outlives the call;
// a temporary would leave the caller with a dangling reference.
const std::string kEmpty;

std::string TemplateOrEmpty(const engine::Resources& resources, std::string path) {
  return resources.HasTemplate(path) ? path : std::string();
}

std::string SpriteOrEmpty(const engine::Resources& resources, std::string path) {
  return resources.HasSprite(path) ? path : std::string();
}

}  // namespace

PrefabManager& PrefabManager::Instance() {
  // Never destroyed: the catalogue outlives every scene, as the play state does.
  static PrefabManager* instance = new PrefabManager();
  return *instance;
}

void PrefabManager::Start() { Instance().Load(engine().resources()); }

// May run again for each scene: the strings are assigned in place, so a reference obtained from a
// look-up stays valid but reads the new path, or "" if the resource is gone.
void PrefabManager::Load(const engine::Resources& r) {
  auto T = [&r](std::string path) { return TemplateOrEmpty(r, std::move(path)); };
  auto S = [&r](std::string path) { return SpriteOrEmpty(r, std::move(path)); };

  coinPrefab = T("Prefabs/coinAni2");
  risingPoint = T("Prefabs/RisingPoint");
  scoreNumber = T("Prefabs/score");
  rollingScore = T("Prefabs/rollingScore");
  levelNumber = T("Prefabs/level");
  circleEffect = T("Prefabs/circleEffect");
  circleEffectForBoss = T("Prefabs/circleEffectForBoss");
  moneyFalling = T("Prefabs/MoneyFalling");
  fireWorks = T("Prefabs/fireWorks");
  // The 0 is a fixed part of the name, not padding: gun type 3 gives "Prefabs/bullet03" and gun
  // type 13 gives "Prefabs/bullet013".
  for (std::size_t g = 0; g < bullet.size(); ++g) bullet[g] = T("Prefabs/bullet0" + std::to_string(g));
  netEffect = T("Prefabs/net");

  // The position in this table is the number put into the path, so the order must stay the same as
  // in OldFishFields, or a type would get another fish's template.
  std::string* old_fish[] = {&old_fish0,  &old_fish1,  &old_fish2,  &old_fish3,  &old_fish4,  &old_fish5,
                             &old_fish6,  &old_fish7,  &old_fish8,  &old_fish9,  &old_fish10, &old_fish11,
                             &old_fish12, &old_fish13, &old_fish14, &old_fish15, &old_fish16};
  for (std::size_t i = 0; i < std::size(old_fish); ++i) *old_fish[i] = T("Prefabs/old_fish" + std::to_string(i));
  std::string* qeto_fish[] = {&qeto_fish0,  &qeto_fish1,  &qeto_fish2,  &qeto_fish3,  &qeto_fish4,
                              &qeto_fish5,  &qeto_fish6,  &qeto_fish7,  &qeto_fish8,  &qeto_fish9,
                              &qeto_fish10, &qeto_fish11, &qeto_fish12, &qeto_fish13, &qeto_fish14,
                              &qeto_fish15};
  for (std::size_t i = 0; i < std::size(qeto_fish); ++i) *qeto_fish[i] = T("Prefabs/qeto_fish" + std::to_string(i));
  // The second set's type 16 has its own path; "Prefabs/qeto_fish16" is the frozen-mermaid boss.
  qeto_fish16 = T("Prefabs/qeto_fish16_1");
  fish17 = T("Prefabs/fishGold");
  fish18 = T("Prefabs/fishThanTai");
  fish19 = T("Prefabs/kilan");
  frozenmermaid = T("Prefabs/qeto_fish16");
  chronofish = T("Prefabs/chronofish");
  thantai = T("Prefabs/thantai");
  dragonScore = T("Prefabs/dragonScore");
  moneyBack = T("Prefabs/moneyBack");
  tradeMarkItem = T("Prefabs/TradeMarkItem");
  luckyMoney = T("Prefabs/luckyMoney");
  card = T("Prefabs/card");

  for (std::size_t d = 0; d < NumSprite.size(); ++d) NumSprite[d] = S("num/num_" + std::to_string(d));
  static constexpr const char* kCards[] = {"minigame/SpinningCardThanTai", "minigame/SpinningCardTienVang",
                                           "minigame/SpinningCardTienDo", "minigame/SpinningCardConMuc",
                                           "minigame/SpinningCardCaNoc"};
  // The loop runs over CardSprite's size, not the list's, so kCards needs at least as many entries
  // as the array or this reads past its end.
  for (std::size_t i = 0; i < CardSprite.size(); ++i) CardSprite[i] = S(kCards[i]);
  // This list is appended to rather than assigned by index, so without clearing it a second load
  // would hold the sheet twice.
  ScoreNumSprite.clear();
  // A sheet has no count of its own here: its sprites run from index 0 to the first gap. The
  // bound only stops a runaway registration.
  for (int i = 0; i < 1000; ++i) {
    std::string path = "score_num/luckywheel_num_" + std::to_string(i);
    if (!r.HasSprite(path)) break;
    ScoreNumSprite.push_back(std::move(path));
  }
  for (std::size_t i = 0; i < CoinMiniGameTaiXiu.size(); ++i) {
    // File numbers start at 1 while the array starts at 0: index 0 holds "minigameTaiXiu/coin1-1"
    // and index 5 holds "minigameTaiXiu/coin6-1".
    CoinMiniGameTaiXiu[i] = S("minigameTaiXiu/coin" + std::to_string(i + 1) + "-1");
  }
  for (std::size_t i = 0; i < DicesSprite.size(); ++i) {
    DicesSprite[i] = S("minigameTaiXiu/xx0" + std::to_string(i + 1) + "-1");
  }
}

std::array<const std::string*, PrefabManager::kOldFishTypes> PrefabManager::OldFishFields() const {
  return {&old_fish0,  &old_fish1,  &old_fish2,  &old_fish3,  &old_fish4,  &old_fish5,
          &old_fish6,  &old_fish7,  &old_fish8,  &old_fish9,  &old_fish10, &old_fish11,
          &old_fish12, &old_fish13, &old_fish14, &old_fish15, &old_fish16};
}

// Includes qeto_fish16, which Load fills separately, so types 0 to 16 can be indexed here without
// a special case.
std::array<const std::string*, PrefabManager::kQetoFishTypes> PrefabManager::QetoFishFields() const {
  return {&qeto_fish0,  &qeto_fish1,  &qeto_fish2,  &qeto_fish3,  &qeto_fish4,  &qeto_fish5,
          &qeto_fish6,  &qeto_fish7,  &qeto_fish8,  &qeto_fish9,  &qeto_fish10, &qeto_fish11,
          &qeto_fish12, &qeto_fish13, &qeto_fish14, &qeto_fish15, &qeto_fish16};
}

const std::string& PrefabManager::FishTemplate(std::int32_t typeFishData, std::int32_t type) const {
  // Must come before the cast to size_t below, where a type of -1 would turn into a huge index.
  if (type < 0 || type > 19) return kEmpty;
  if (type == 17) return fish17;
  if (type == 18) return fish18;
  if (type == 19) return fish19;
  const auto index = static_cast<std::size_t>(type);
  // With 17 to 19 handled above, index is 0 to 16 and fits both arrays. Type 5 gives qeto_fish5
  // for set 1 and old_fish5 for set 0 or any other number.
  return typeFishData == 1 ? *QetoFishFields()[index] : *OldFishFields()[index];
}

const std::string& PrefabManager::BulletTemplate(std::int32_t typeGun) const {
  if (typeGun < 0 || typeGun >= static_cast<std::int32_t>(bullet.size())) return kEmpty;
  return bullet[static_cast<std::size_t>(typeGun)];
}

const std::string& PrefabManager::DigitSprite(std::int32_t d) const {
  if (d < 0 || d >= static_cast<std::int32_t>(NumSprite.size())) return kEmpty;
  return NumSprite[static_cast<std::size_t>(d)];
}
