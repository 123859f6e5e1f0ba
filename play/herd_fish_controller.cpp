/*
 * Fills the sea with fish in two ways: a herd of one randomly drawn type, or the next column of a
 * party wave read from a table row. Both ways get their objects from InitFish, which also
 * registers new fish in the live list, and then set position, direction and hurt colour on them.
 * The progress of a wave lives in GameUpdate's m_PartyParam, so repeated MakeHerd calls carry it
 * forward. The member type is shared: party cells overwrite it, and a herd draw of 0 keeps what it
 * holds.
 */
#include "play/herd_fish_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ports.h"
#include "play/boss_port.h"
#include "play/fish_controller.h"
#include "play/game_update.h"
#include "play/play_stats.h"
#include "play/prefab_manager.h"
#include "state/constant.h"
#include "state/util.h"


namespace {

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

// Upper bounds indexed by fish type, which must not decrease. If the first two were 40 and 60, a
// draw of 40 would give type 0 and 41 would give type 1; a bound equal to the one before it makes
// its type impossible to draw.
constexpr std::array<std::int32_t, 22> kCumulative = {
    Constant::probability_type0,  Constant::probability_type1,  Constant::probability_type2,
    Constant::probability_type3,  Constant::probability_type4,  Constant::probability_type5,
    Constant::probability_type6,  Constant::probability_type7,  Constant::probability_type8,
    Constant::probability_type9,  Constant::probability_type10, Constant::probability_type11,
    Constant::probability_type12, Constant::probability_type13, Constant::probability_type14,
    Constant::probability_type15, Constant::probability_type16, Constant::probability_type17,
    Constant::probability_type18, Constant::probability_type19, Constant::probability_type20,
    Constant::probability_type21};

// A run of empty redraws this long only happens with a scripted generator; it then settles on type 0.
constexpr int kMaxRedraws = 64;

}  // namespace

HerdFishController::HerdFishController(engine::Engine& engine) : engine_(&engine) {
  // Herds take their tint from this array, while party fish call HurtColor directly, so a changed
  // entry affects herds alone.
  for (std::size_t t = 0; t < hurtColorArray.size(); ++t) hurtColorArray[t] = HurtColor(static_cast<std::int32_t>(t));
}

engine::Color HerdFishController::HurtColor(std::int32_t type) {
  switch (type) {
    case 1:
    case 3:
    case 7:
      return kGreen;
    case 4:
      return kMagenta;
    case 8:
    case 19:
      return kCyan;
    default:
      return kRed;
  }
}

std::int32_t HerdFishController::TypeForDraw(std::int32_t r) {
  for (std::size_t t = 0; t < kCumulative.size(); ++t) {
    if (kCumulative[t] >= r) return static_cast<std::int32_t>(t);
  }
  // Reached when the draw lies above the last bound.
  return 0;
}

// True means leave the cell empty. Over columns 0 to 4 the kept rows are 0, 1, 2, 1, 0, which
// draws a zigzag; rows from 3 on are skipped altogether.
bool HerdFishController::ChoseSkip(std::int32_t row, std::int32_t column, bool isSkipFish) {
  if (!isSkipFish) return false;
  switch (row) {
    case 0:
      return column % 4 != 0;
    case 1:
      return column % 2 == 0;
    case 2:
      return (std::int64_t{column} + 2) % 4 != 0;
    default:
      return true;
  }
}

void HerdFishController::MakeHerd(std::int32_t party) { MakeHerd(party, false); }

void HerdFishController::MakeHerd(std::int32_t party, bool isRandomOnScreen) {
  if (party == -1) {
    MakeOneHerd(isRandomOnScreen);
  } else {
    MakePartyColumn();
  }
}

std::int32_t HerdFishController::DrawHerdType() {
  for (int attempt = 0; attempt < kMaxRedraws; ++attempt) {
    const std::int32_t r = engine_->random().Range(0, Constant::total_probability);
    // A draw of 0 leaves the previous type in place. If that is -1 from an empty party cell, the
    // range test below fails and the loop draws again.
    if (r != 0) type = TypeForDraw(r);
    if (type >= 0 && type < Constant::totalFishType) return type;
  }
  type = 0;
  return type;
}

void HerdFishController::MakeOneHerd(bool isRandomOnScreen) {
  GameUpdate& play = GameUpdate::Instance();
  // Tested once, before anything is drawn: with exactly 30 fish a whole herd is still made, so the
  // list can grow past the limit.
  if (play.m_fishArray.size() > kMaxFishForHerd) return;
  engine::Random& random = engine_->random();

  DrawHerdType();
  const bool boss_drawn = type == 20 || type == 21;
  // A boss whose behaviour is not installed cannot enter; its draw makes a herd of type 0, as
  // during a special event.
  if (boss_drawn && (play.isHaveSpecialEvent() || !engine::Ports::Get<BossPort>().ready(type))) {
    type = 0;
  } else if (boss_drawn) {
    const bool mermaid = type == 20;
    const std::string& path = mermaid ? PrefabManager::Instance().frozenmermaid : PrefabManager::Instance().chronofish;
    engine::GameObject* boss = path.empty() ? nullptr : engine_->Instantiate(path);
    engine::Ref<engine::GameObject>& slot = mermaid ? play.frozenMermaid : play.chronoFish;
    // Replaced even when no boss could be created, so that InitFish then returns null and the loop
    // below places nothing, instead of reusing an earlier boss.
    slot = boss ? boss->ref() : engine::Ref<engine::GameObject>();
    if (boss) engine::Ports::Get<BossPort>().start(*boss, type);
    isRandomOnScreen = false;  // a boss always enters from off screen
  }

  const std::size_t t = static_cast<std::size_t>(type);
  // The table holds a pair of bounds for each type: type 3 reads entries 6 and 7.
  numHerdFish = random.Range(Constant::minmaxFishType[2 * t], Constant::minmaxFishType[2 * t + 1]);

  const float Wx = Util::WorldSize.x;
  const float Wy = Util::WorldSize.y;
  const bool herd_left = random.Range(0, 100) % 2 != 0;
  // Keeps the starting height 1.5 units inside the top and bottom edges: with a half height of 5
  // it lies between -3.5 and 3.5.
  float yL = random.Range(1.5f - Wy, Wy - 1.5f);
  float yR = random.Range(1.5f - Wy, Wy - 1.5f);
  const bool one_side = random.Range(0, 99) % 2 != 0;
  float xL = -Wx;
  float xR = Wx;

  for (std::int32_t i = 0; i < numHerdFish; ++i) {
    bool left = herd_left;
    float gap = 0.0f;
    // Either the whole herd shares herd_left, or each fish draws its own side. Left and right keep
    // separate running positions, so the fish of each side line up behind one another.
    if (one_side) {
      gap = random.Range(min_distance, max_distance);
    } else {
      left = random.Range(0, 100) % 2 != 0;
      gap = random.Range(min_distance, max_distance);
    }
    float fx = 0.0f;
    float fy = 0.0f;
    std::int32_t dir = 1;
    if (left) {
      // Each height starts from that of the previous fish on this side, so the line drifts by at
      // most 0.2 per fish. The x position accumulates too: from -9, gaps of 0.5 and 0.8 give -9.5
      // and -10.3.
      yL = random.Range(yL - 0.2f, yL + 0.2f);
      xL -= gap;
      if (isRandomOnScreen) xL += random.Range(0.0f, Wx);
      fx = xL;
      fy = yL;
      dir = 1;
    } else {
      yR = random.Range(yR - 0.2f, yR + 0.2f);
      xR += gap;
      if (isRandomOnScreen) xR -= random.Range(0.0f, Wx);
      fx = xR;
      fy = yR;
      dir = -1;
    }

    engine::GameObject* object = InitFish(type);
    if (!object) continue;
    const engine::Color hurt = hurtColorArray[t];
    // For types 20 and 21 InitFish returns the same boss on each pass, so a count above one places
    // that object again. Type 21 ignores the computed position and gets (0, 0).
    if (type == 20) {
      engine::Ports::Get<BossPort>().place(*object, fx, fy, dir, hurt, type);
    } else if (type == 21) {
      engine::Ports::Get<BossPort>().place(*object, 0.0f, 0.0f, dir, hurt, type);
    } else if (auto* fish = object->GetComponent<FishController>()) {
      fish->Init(fx, fy, dir, 0, false, hurt);
      fish->body.type = type;
    }
  }
}

engine::GameObject* HerdFishController::InitFish(std::int32_t fishType) {
  GameUpdate& play = GameUpdate::Instance();
  if (fishType == 20) return play.frozenMermaid.get();
  if (fishType == 21) return play.chronoFish.get();
  const std::int32_t t = (fishType >= 0 && fishType <= 19) ? fishType : 0;
  const std::string& path = PrefabManager::Instance().FishTemplate(Constant::m_TypeFishData, t);
  if (path.empty()) return nullptr;
  engine::GameObject* object = engine_->Instantiate(path);
  if (!object) return nullptr;
  // The live list is what the herd limit counts and what HitResolution walks, so an object without
  // a FishController is returned but takes part in neither.
  if (auto* fish = object->GetComponent<FishController>()) {
    play.m_fishArray.push_back(fish->ref<FishController>());
    PlayStats::OnFishMade();
  }
  return object;
}

const std::vector<std::int32_t>* HerdFishController::PartyRow() const {
  const std::int32_t index = GameUpdate::Instance().m_PartyParam.currentPartyIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= Constant::party.size()) return nullptr;
  return &Constant::party[static_cast<std::size_t>(index)];
}

// An index outside the row reads as -1, the same value as an empty cell, so a row that is too
// short yields gaps rather than a bad access.
std::int32_t HerdFishController::Cell(const std::vector<std::int32_t>& row, std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= row.size()) return -1;
  return row[static_cast<std::size_t>(index)];
}

void HerdFishController::MakePartyColumn() {
  GameUpdate::PartyParam& wave = GameUpdate::Instance().m_PartyParam;
  const std::vector<std::int32_t>* row = PartyRow();
  // A missing row counts as zero columns, which ends the wave at once. Otherwise the end is
  // reported one call late: with 3 columns, the fourth call sets isFinish.
  const std::int32_t rows = row ? std::max(Cell(*row, Constant::numRow), 0) : 0;
  const std::int32_t columns = row ? std::max(Cell(*row, Constant::numColumn), 0) : 0;
  if (wave.currentColumn >= columns) {
    wave.isFinish = true;
    return;
  }
  for (std::int32_t r = 0; r < rows; ++r) {
    // The row offsets start at entry 5 of the party row, so three rows use entries 5, 6 and 7.
    const std::int32_t offset_index = 5 + r;
    switch (wave.partyType) {
      case 0:
        MakeFishForParty(offset_index, 0);
        break;
      case 1:
        MakeFishForParty(offset_index, 1);
        break;
      case 2:
        if (!ChoseSkip(r, wave.currentColumn, wave.isSkipFish)) {
          MakeFishForParty(offset_index, 0);
          MakeFishForParty(offset_index, 1);
        }
        break;
      case 3:
        MakeFishForParty(offset_index, 2);
        break;
      case 4:
        MakeFishForParty(offset_index, 3);
        break;
      default:
        break;
    }
    // Advances for skipped and empty cells as well; otherwise each later fish would be read from
    // the wrong cell.
    ++wave.currentIndex;
  }
  ++wave.currentColumn;
}

void HerdFishController::MakeFishForParty(std::int32_t indexOfFish, std::int32_t normalVector) {
  const GameUpdate::PartyParam& wave = GameUpdate::Instance().m_PartyParam;
  const std::vector<std::int32_t>* row = PartyRow();
  if (!row) return;
  const std::int32_t cell = Cell(*row, wave.currentIndex);
  // Stored before the empty test, so even a -1 is visible to the next herd draw.
  type = cell;
  if (cell == -1) return;
  engine::GameObject* object = InitFish(cell);
  if (!object) return;
  FishController* fish = object->GetComponent<FishController>();
  if (!fish) return;

  const float off = static_cast<float>(Cell(*row, indexOfFish));
  const float sp = static_cast<float>(Cell(*row, Constant::speed)) / 10.0f;
  const float d = static_cast<float>(wave.direction);
  const float Wx = Util::WorldSize.x;
  const float Wy = Util::WorldSize.y;
  // Turns the sine into a tangent; the clamp keeps a value rounded just past 1 from making asin
  // return NaN. A sine of 0.6 gives 0.75, so an offset of 2 becomes a cross offset of 2 * 1.5 /
  // 0.75 = 4.
  const float tangent = std::tan(std::asin(std::clamp(Util::SinAlpha, -1.0f, 1.0f)));
  // A degenerate screen (no width) has no diagonal; its cross offset is taken as 0.
  const float across = tangent != 0.0f && std::isfinite(tangent) ? off * 1.5f / tangent : 0.0f;

  float fx = 0.0f;
  float fy = 0.0f;
  // With half extents 8 and 6, direction 1, offset 2 and cross offset 4, axis 0 starts at (-12,
  // 2), axis 1 at (2, -9), axis 2 at (-11, -2) and axis 3 at (5, -10). Direction -1 mirrors both
  // coordinates on axes 2 and 3, but leaves the offset alone on 0 and 1.
  switch (normalVector) {
    case 0:
      fx = -d * Wx * 1.5f;
      fy = off;
      break;
    case 1:
      fx = off;
      fy = -d * Wy * 1.5f;
      break;
    case 2:
      fx = d * (off * -1.5f - Wx);
      fy = d * (across - Wy);
      break;
    case 3:
      fx = d * (Wx + off * -1.5f);
      fy = d * (-across - Wy);
      break;
    default:
      break;
  }
  fish->Init(fx, fy, wave.direction, normalVector, true, HurtColor(cell));
  // Straight axes set one speed and diagonal ones both. The direction is not multiplied in here;
  // Init receives it separately.
  switch (normalVector) {
    case 0: fish->body.speedX = Constant::Ratio_Width * sp; break;
    case 1: fish->body.speedY = sp * Constant::Ratio_Height; break;
    default:
      fish->body.speedX = Constant::Ratio_Width * sp;
      fish->body.speedY = sp * Constant::Ratio_Height;
      break;
  }
  fish->body.type = cell;
}
