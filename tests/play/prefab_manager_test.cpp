/*
 * Checks how a catalogue turns registered resource names into string fields: a field holds its
 * path when the resource exists and is empty otherwise. Three tests fill a local engine::Resources
 * by hand, call Load on their own catalogue and compare fields or guarded look-ups. The last one
 * runs a scene in an engine and reads the instance shared by the whole process, which keeps its
 * contents from one scene load to the next start. Nothing here inspects a built object; paths
 * alone are compared.
 */
#include "play/prefab_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"

namespace {

engine::GameObject& Empty(engine::Scene& scene) { return scene.CreateObject("template"); }

// Pairs a pointer to member with its expected path, so one loop can read any field through
// catalogue.*f.member.
struct Field {
  std::string PrefabManager::*member;
  const char* path;
};

// Every single template field of the catalogue with the path it is loaded from.
const std::vector<Field>& TemplateFields() {
  // Built once on the first call, so the returned reference stays valid. Field names and paths
  // don't always match: qeto_fish16 loads "Prefabs/qeto_fish16_1", while "Prefabs/qeto_fish16"
  // belongs to frozenmermaid.
  static const std::vector<Field> fields = {
      {&PrefabManager::coinPrefab, "Prefabs/coinAni2"},
      {&PrefabManager::risingPoint, "Prefabs/RisingPoint"},
      {&PrefabManager::scoreNumber, "Prefabs/score"},
      {&PrefabManager::rollingScore, "Prefabs/rollingScore"},
      {&PrefabManager::levelNumber, "Prefabs/level"},
      {&PrefabManager::circleEffect, "Prefabs/circleEffect"},
      {&PrefabManager::circleEffectForBoss, "Prefabs/circleEffectForBoss"},
      {&PrefabManager::moneyFalling, "Prefabs/MoneyFalling"},
      {&PrefabManager::fireWorks, "Prefabs/fireWorks"},
      {&PrefabManager::netEffect, "Prefabs/net"},
      {&PrefabManager::old_fish0, "Prefabs/old_fish0"},
      {&PrefabManager::old_fish9, "Prefabs/old_fish9"},
      {&PrefabManager::old_fish16, "Prefabs/old_fish16"},
      {&PrefabManager::qeto_fish0, "Prefabs/qeto_fish0"},
      {&PrefabManager::qeto_fish15, "Prefabs/qeto_fish15"},
      {&PrefabManager::qeto_fish16, "Prefabs/qeto_fish16_1"},
      {&PrefabManager::fish17, "Prefabs/fishGold"},
      {&PrefabManager::fish18, "Prefabs/fishThanTai"},
      {&PrefabManager::fish19, "Prefabs/kilan"},
      {&PrefabManager::frozenmermaid, "Prefabs/qeto_fish16"},
      {&PrefabManager::chronofish, "Prefabs/chronofish"},
      {&PrefabManager::thantai, "Prefabs/thantai"},
      {&PrefabManager::dragonScore, "Prefabs/dragonScore"},
      {&PrefabManager::moneyBack, "Prefabs/moneyBack"},
      {&PrefabManager::tradeMarkItem, "Prefabs/TradeMarkItem"},
      {&PrefabManager::luckyMoney, "Prefabs/luckyMoney"},
      {&PrefabManager::card, "Prefabs/card"},
  };
  return fields;
}

TEST(PrefabManager, EachFieldHoldsItsPathWhenTheResourceExistsAndEmptyOtherwise) {
  engine::Resources resources;
  for (const Field& f : TemplateFields()) resources.RegisterTemplate(f.path, Empty);
  // The gun number is appended without padding after "bullet0", so gun 3 gives bullet03 and gun 10
  // gives bullet010.
  for (int gun : {0, 3, 10, 13}) resources.RegisterTemplate("Prefabs/bullet0" + std::to_string(gun), Empty);
  PrefabManager catalogue;
  catalogue.Load(resources);
  for (const Field& f : TemplateFields()) EXPECT_EQ(catalogue.*f.member, f.path);
  EXPECT_EQ(catalogue.bullet[0], "Prefabs/bullet00");
  EXPECT_EQ(catalogue.bullet[3], "Prefabs/bullet03");
  EXPECT_EQ(catalogue.bullet[10], "Prefabs/bullet010");
  EXPECT_EQ(catalogue.bullet[13], "Prefabs/bullet013");
  EXPECT_EQ(catalogue.bullet[1], "");  // not registered
  EXPECT_EQ(catalogue.old_fish1, "");

  // A second load replaces everything the first one put there.
  engine::Resources fewer;
  fewer.RegisterTemplate("Prefabs/net", Empty);
  catalogue.Load(fewer);
  // Comparing member pointers picks out netEffect, the one path still registered; every other
  // field must have been reset to empty by the second load.
  for (const Field& f : TemplateFields()) EXPECT_EQ(catalogue.*f.member, f.member == &PrefabManager::netEffect ? f.path : "");
  EXPECT_EQ(catalogue.bullet[10], "");
}

TEST(PrefabManager, SpritesAndTheSheetInItsOrder) {
  engine::Resources resources;
  for (int d = 0; d < 10; ++d) resources.RegisterSprite("num/num_" + std::to_string(d));
  // Coin and dice names count from 1 but their arrays from 0, so coin6-1 lands at index 5. A
  // missing name leaves its slot empty and does not shift later ones: CardSprite[3] is filled
  // although CardSprite[1] is not.
  for (const char* s : {"minigame/SpinningCardThanTai", "minigame/SpinningCardConMuc", "minigameTaiXiu/coin1-1",
                        "minigameTaiXiu/coin6-1", "minigameTaiXiu/xx01-1", "minigameTaiXiu/xx06-1"}) {
    resources.RegisterSprite(s);
  }
  // Index 3 is left out on purpose: the sheet must stop at three entries even though number 4 is
  // registered.
  for (int i : {0, 1, 2, 4}) resources.RegisterSprite("score_num/luckywheel_num_" + std::to_string(i));
  PrefabManager catalogue;
  catalogue.Load(resources);
  EXPECT_EQ(catalogue.NumSprite[0], "num/num_0");
  EXPECT_EQ(catalogue.NumSprite[9], "num/num_9");
  EXPECT_EQ(catalogue.CardSprite[0], "minigame/SpinningCardThanTai");
  EXPECT_EQ(catalogue.CardSprite[1], "");
  EXPECT_EQ(catalogue.CardSprite[3], "minigame/SpinningCardConMuc");
  EXPECT_EQ(catalogue.CoinMiniGameTaiXiu[0], "minigameTaiXiu/coin1-1");
  EXPECT_EQ(catalogue.CoinMiniGameTaiXiu[5], "minigameTaiXiu/coin6-1");
  EXPECT_EQ(catalogue.DicesSprite[0], "minigameTaiXiu/xx01-1");
  EXPECT_EQ(catalogue.DicesSprite[5], "minigameTaiXiu/xx06-1");
  EXPECT_EQ(catalogue.DicesSprite[2], "");
  // The sheet runs from index 0 to its first gap.
  EXPECT_EQ(catalogue.ScoreNumSprite, (std::vector<std::string>{"score_num/luckywheel_num_0", "score_num/luckywheel_num_1",
                                                               "score_num/luckywheel_num_2"}));
}

TEST(PrefabManager, GuardedLookUpsByFishTypeGunTypeAndDigit) {
  engine::Resources resources;
  for (const char* p : {"Prefabs/old_fish3", "Prefabs/qeto_fish3", "Prefabs/qeto_fish16_1", "Prefabs/old_fish16",
                        "Prefabs/fishGold", "Prefabs/kilan", "Prefabs/qeto_fish16", "Prefabs/bullet010"}) {
    resources.RegisterTemplate(p, Empty);
  }
  resources.RegisterSprite("num/num_7");
  PrefabManager catalogue;
  catalogue.Load(resources);
  struct Case {
    int artSet;
    int type;
    const char* path;
  };
  // Art set 1 picks the qeto path and sets 0 and 2 the old one, while type 17 gives the same path
  // for sets 0 and 1. Type 20 stays empty even with "Prefabs/qeto_fish16" registered, and -1 and
  // 22 probe types outside the range.
  const Case cases[] = {
      {0, 3, "Prefabs/old_fish3"},  {1, 3, "Prefabs/qeto_fish3"},      {2, 3, "Prefabs/old_fish3"},
      {1, 16, "Prefabs/qeto_fish16_1"}, {0, 16, "Prefabs/old_fish16"}, {0, 17, "Prefabs/fishGold"},
      {1, 17, "Prefabs/fishGold"},  {1, 19, "Prefabs/kilan"},          {1, 20, ""},
      {1, 21, ""},                  {1, -1, ""},                       {1, 22, ""},
  };
  // The streamed set and type identify the failing row.
  for (const Case& c : cases) EXPECT_EQ(catalogue.FishTemplate(c.artSet, c.type), c.path) << c.artSet << "/" << c.type;
  EXPECT_EQ(catalogue.BulletTemplate(10), "Prefabs/bullet010");
  EXPECT_EQ(catalogue.BulletTemplate(14), "");
  EXPECT_EQ(catalogue.BulletTemplate(-1), "");
  EXPECT_EQ(catalogue.DigitSprite(7), "num/num_7");
  // Digits run from 0 to 9, so 10 is the first value past the end.
  EXPECT_EQ(catalogue.DigitSprite(10), "");
  EXPECT_EQ(catalogue.DigitSprite(-3), "");
}

// Reads the catalogue in its own start, as the play state and the cannon do.
class CatalogueReader : public engine::Component {
 public:
  // Copies the value at the moment of its own start, which makes the start order visible
  // afterwards. An empty result means it started too early, "unset" that it never started.
  void Start() override { seen = PrefabManager::Instance().netEffect; }
  std::string seen = "unset";
};

TEST(PrefabManager, TheScenesCatalogueFillsTheProcessWideOneFirstAtEveryStart) {
  engine::Engine engine;
  // The reader's object is created first, so this order value is what lets the catalogue start
  // before it.
  engine.executionOrder().Set<PrefabManager>(-100);
  CatalogueReader* reader = nullptr;
  // The builder runs again on each load of "s", so reader then points to the newest component.
  engine.resources().RegisterScene("s", [&reader](engine::Scene& scene) {
    reader = &scene.CreateObject("reader").AddComponent<CatalogueReader>();  // made before the catalogue
    scene.CreateObject("PrefabManager").AddComponent<PrefabManager>();
  });
  engine.resources().RegisterTemplate("Prefabs/net", Empty);
  engine.LoadScene("s");
  engine.Step();
  EXPECT_EQ(reader->seen, "Prefabs/net");
  EXPECT_EQ(PrefabManager::Instance().netEffect, "Prefabs/net");
  // The component's own fields stay empty.
  EXPECT_EQ(engine.FindObjectOfType<PrefabManager>()->netEffect, "");

  engine.resources().RegisterTemplate("Prefabs/luckyMoney", Empty);
  // Registering a template alone changes nothing; the new path shows up after the scene is loaded
  // again and stepped.
  EXPECT_EQ(PrefabManager::Instance().luckyMoney, "");
  engine.LoadScene("s");
  engine.Step();
  EXPECT_EQ(PrefabManager::Instance().luckyMoney, "Prefabs/luckyMoney");
}

}  // namespace
