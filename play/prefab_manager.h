#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {
class Resources;
}

// The resource catalogue: the paths of every template and sprite that the play and the mini-games
// create objects from, held in one process-wide object, PrefabManager::Instance().
//
// A template field holds its path when a template of that path is registered in the engine's
// Resources, else "" (create objects with engine.Instantiate(path); an empty field creates
// nothing). A sprite field holds its sprite path when Resources::HasSprite says yes, else "".
//
// The play scene holds one PrefabManager component; when it starts (first of all components, by
// the execution order that content states) it fills the process-wide object again, replacing what
// an earlier load put there. The component's own fields stay empty.
class PrefabManager : public engine::Component {
 public:
  static constexpr std::size_t kGunTypes = 14;
  static constexpr std::int32_t kOldFishTypes = 17;   // old_fish0 .. old_fish16
  static constexpr std::int32_t kQetoFishTypes = 17;  // qeto_fish0 .. qeto_fish16

  // The process-wide catalogue (created on first use, never destroyed).
  static PrefabManager& Instance();

  // Fills the process-wide catalogue from the scene's Resources.
  void Start() override;

  // Sets every field from resources: each field gets its path when that resource exists, else "".
  void Load(const engine::Resources& resources);

  // The template of fish type (0..19) in art set typeFishData (1: the second set, qeto_fish; any
  // other value: the first set, old_fish); types 17, 18, 19 are shared by both sets. "" for a
  // type outside 0..19 or a template that is missing.
  const std::string& FishTemplate(std::int32_t typeFishData, std::int32_t type) const;
  // The bullet template of gun type (0..13); "" outside that range or when missing.
  const std::string& BulletTemplate(std::int32_t typeGun) const;
  // The digit sprite d (0..9); "" outside that range or when missing.
  const std::string& DigitSprite(std::int32_t d) const;

  // Templates, in the catalogue's order.
  std::string coinPrefab;           // "Prefabs/coinAni2"
  std::string risingPoint;          // "Prefabs/RisingPoint"
  std::string scoreNumber;          // "Prefabs/score"
  std::string rollingScore;         // "Prefabs/rollingScore"
  std::string levelNumber;          // "Prefabs/level"
  std::string circleEffect;         // "Prefabs/circleEffect"
  std::string circleEffectForBoss;  // "Prefabs/circleEffectForBoss"
  std::string moneyFalling;         // "Prefabs/MoneyFalling"
  std::string fireWorks;            // "Prefabs/fireWorks"
  std::array<std::string, kGunTypes> bullet;  // index = gun type: "Prefabs/bullet0" + decimal gun type
  std::string netEffect;            // "Prefabs/net"
  std::string old_fish0, old_fish1, old_fish2, old_fish3, old_fish4, old_fish5, old_fish6, old_fish7, old_fish8,
      old_fish9, old_fish10, old_fish11, old_fish12, old_fish13, old_fish14, old_fish15, old_fish16;  // "Prefabs/old_fishN"
  std::string qeto_fish0, qeto_fish1, qeto_fish2, qeto_fish3, qeto_fish4, qeto_fish5, qeto_fish6, qeto_fish7,
      qeto_fish8, qeto_fish9, qeto_fish10, qeto_fish11, qeto_fish12, qeto_fish13, qeto_fish14,
      qeto_fish15;                  // "Prefabs/qeto_fishN"
  std::string qeto_fish16;          // "Prefabs/qeto_fish16_1"
  std::string fish17;               // "Prefabs/fishGold"
  std::string fish18;               // "Prefabs/fishThanTai"
  std::string fish19;               // "Prefabs/kilan" (the dragon)
  std::string frozenmermaid;        // "Prefabs/qeto_fish16" (boss type 20)
  std::string chronofish;           // "Prefabs/chronofish" (boss type 21)
  std::string thantai;              // "Prefabs/thantai"
  std::string dragonScore;          // "Prefabs/dragonScore"
  std::string moneyBack;            // "Prefabs/moneyBack"
  std::string tradeMarkItem;        // "Prefabs/TradeMarkItem"
  std::string luckyMoney;           // "Prefabs/luckyMoney"
  std::string card;                 // "Prefabs/card"

  // Sprites.
  std::array<std::string, 10> NumSprite;           // "num/num_" + d
  std::array<std::string, 5> CardSprite;           // the five spinning cards of the mini-game launcher
  // The sheet "score_num/luckywheel_num" in the sheet's order: its sprites are registered as
  // "score_num/luckywheel_num_" + index from 0 up; the list ends at the first index missing.
  std::vector<std::string> ScoreNumSprite;
  std::array<std::string, 6> CoinMiniGameTaiXiu;   // "minigameTaiXiu/coin" + (i + 1) + "-1"
  std::array<std::string, 6> DicesSprite;          // "minigameTaiXiu/xx0" + (i + 1) + "-1"

 private:
  // The fish fields of one art set by type, for the guarded look-up.
  std::array<const std::string*, kOldFishTypes> OldFishFields() const;
  std::array<const std::string*, kQetoFishTypes> QetoFishFields() const;
};
