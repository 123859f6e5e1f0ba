#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The herd spawner: makes herds (a few fish of one drawn type entering from the left or right
// edge, or laid out on screen at the play scene's start) and the columns of a party wave, creating
// every fish from the resource catalogue and adding it to the live fish list. The play state makes
// one, attached to no object, at every start of the play scene (GameUpdate::m_herdFishController);
// it keeps only the last herd type between calls. World coordinates are the main camera's;
// Util::WorldSize gives the half extents of the visible sea.
class HerdFishController : public engine::Component {
 public:
  // The gap between neighbouring herd fish, world units.
  static constexpr float min_distance = 0.4f;
  static constexpr float max_distance = 1.0f;
  // A herd is made only while the live fish list holds at most this many fish.
  static constexpr std::size_t kMaxFishForHerd = 30;

  // The bosses are not built here: a herd that draws the frozen mermaid (type 20) or the chrono fish
  // (type 21) starts and places it through BossPort; while the port has the boss not ready, the
  // herd is a herd of type 0.

  explicit HerdFishController(engine::Engine& engine);

  std::int32_t numHerdFish = 15;
  float lastCreate = 0.0f;  // not used
  // The type of the last herd or of the last party cell read (-1 for an empty cell).
  std::int32_t type = 0;
  bool isInit = false;  // not used
  // Hurt-flash tint by fish type.
  std::array<engine::Color, 22> hurtColorArray;

  // Does nothing.
  void Init() {}
  // MakeHerd(party, false).
  void MakeHerd(std::int32_t party);
  // party -1: one herd (nothing while more than 30 fish live; isRandomOnScreen lays it out on
  // screen). Any other value: the next column of the running party wave, or, after the last
  // column, the wave's end (isFinish).
  void MakeHerd(std::int32_t party, bool isRandomOnScreen);
  // Creates the object of one fish type from the catalogue (types 0..16 from the art set of
  // Constant::m_TypeFishData, 17..19 shared, any other value as type 0) and appends its fish to the
  // live list; types 20 and 21 return the existing boss objects. nullptr when the template (or boss)
  // is missing.
  engine::GameObject* InitFish(std::int32_t type);
  // Places the fish of the running party cell (the party row's currentIndex) on axis normalVector,
  // shifted by the row offset at row index indexOfFish. An empty cell (-1) makes nothing.
  void MakeFishForParty(std::int32_t indexOfFish, std::int32_t normalVector);
  // The thinning of party type 2: false without isSkipFish; else true except for row 0 when column
  // mod 4 is 0, row 1 when column is odd, and row 2 when (column + 2) mod 4 is 0.
  static bool ChoseSkip(std::int32_t row, std::int32_t column, bool isSkipFish);
  // The hurt colour of a type (red outside the table).
  static engine::Color HurtColor(std::int32_t type);
  // The herd type for a draw r in [0, 131): the smallest type whose cumulative bound is at least r
  // (r 0 and below give type 0 here; MakeHerd keeps the previous type for 0).
  static std::int32_t TypeForDraw(std::int32_t r);

 private:
  // The herd type draw; a kept type of -1 (after an empty party cell) draws again.
  std::int32_t DrawHerdType();
  void MakeOneHerd(bool isRandomOnScreen);
  void MakePartyColumn();
  const std::vector<std::int32_t>* PartyRow() const;
  static std::int32_t Cell(const std::vector<std::int32_t>& row, std::int64_t index);

  engine::Engine* engine_;
};
