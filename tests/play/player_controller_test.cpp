#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cannon_field.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "engine/text_measure.h"
#include "play/power_ctrl.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"
#include "screens/drag_controller.h"
#include "screens/gui_controller.h"

namespace {

using cannon_field::Field;

constexpr float kStep = engine::Time::kFixedStep;

// The suites are named after the units: PlayerController for the cannon (the real class is
// ::PlayerController), FiringConditions for its gates.
class PlayerController : public Field {};

class FiringConditions : public Field {
 public:
  // A user at seat 0 with points, the network up, past the first fire interval.
  void ReadyToFire() {
    LoadField(0);
    GiveBalance(100000);
    engine.StepFrames(30);
  }
  bool ArrowBlinks() {
    engine::GameObject* arrow = engine.activeScene().FindIncludingInactive("arrow_new");
    return arrow->GetComponent<engine::SpriteRenderer>()->enabled() &&
           arrow->GetComponent<engine::Animator>()->currentState() == "IAPBlink_New";
  }
  engine::TextMesh& Notice() {
    return *engine.activeScene().FindIncludingInactive("MessagePopup")->GetComponent<engine::TextMesh>();
  }
};

TEST_F(PlayerController, TakesTheSeatFromThePlayStateAndCopiesTheStoredBalanceIntoIt) {
  struct Case {
    int seat;
    engine::Vector3 position;
    float rotation;
  };
  const Case cases[] = {
      {0, {Constant::Gun_Left, -Constant::Gun_Top + 0.35f, 0.0f}, 0.0f},
      {1, {Constant::Gun_Right, -Constant::Gun_Top + 0.35f, 0.0f}, 0.0f},
      {2, {Constant::Gun_Left, Constant::Gun_Top, 0.0f}, 180.0f},
      {3, {Constant::Gun_Right, Constant::Gun_Top, 0.0f}, 180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seat);
    ::PlayerController::typeGun = 7;
    ::PlayerController::setPlayerScore(4321);
    LoadField(c.seat);
    EXPECT_EQ(::PlayerController::m_posShooter, c.seat);
    EXPECT_EQ(::PlayerController::typeGun, 0);
    EXPECT_EQ(Constant::GetScoreByShooter(c.seat), 4321);
    const engine::Vector3 p = engine.Find("cannonUser")->position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_FLOAT_EQ(engine.Find("cannonUser")->eulerZ(), c.rotation);
    EXPECT_EQ(cannon().m_state, ::PlayerController::Idle);
    EXPECT_FLOAT_EQ(cannon().playerminTimeShootBullet, 0.12f);
  }
}

// The spins that debug mode gives reach the server (see Tracking in the request tests); here the
// seat, the balance and the wheel's count.
TEST_F(PlayerController, DebugModeAtABottomSeatStartsWithNothingAndFiveSpins) {
  Constant::isDebugMode = true;
  ::PlayerController::setPlayerScore(900);
  LoadField(1);
  EXPECT_EQ(::PlayerController::getPlayerScore(), 0);
  EXPECT_EQ(Constant::GetScoreByShooter(1), 0);
  EXPECT_EQ(::PlayerController::getPlayerSpin(), 5);
  EXPECT_EQ(engine.Find("btnLuckyWheel/txtNumSpin")->GetComponent<engine::TextMesh>()->text, "5");

  // A top seat keeps its balance and its spins, also in debug mode.
  ::PlayerController::setPlayerScore(900);
  ::PlayerController::setPlayerSpin(2, false);
  LoadField(3);
  EXPECT_EQ(Constant::GetScoreByShooter(3), 900);
  EXPECT_EQ(::PlayerController::getPlayerScore(), 900);
  EXPECT_EQ(::PlayerController::getPlayerSpin(), 2);
}

TEST_F(PlayerController, StoredScoreAndSpinsAreNeverNegative) {
  ::PlayerController::setPlayerScore(-5);
  EXPECT_EQ(::PlayerController::getPlayerScore(), 0);
  ::PlayerController::setPlayerSpin(-1, false);
  EXPECT_EQ(::PlayerController::getPlayerSpin(), 0);
  ::PlayerController::setPlayerSpin(3);
  // Without a play scene the count is only stored.
  EXPECT_EQ(::PlayerController::getPlayerSpin(), 3);
}

TEST_F(PlayerController, UserNamesOfThirtyTwoCharactersOrMoreShowAsGuest) {
  struct Case {
    std::string name;
    std::string shown;
  };
  std::string vietnamese31;
  for (int i = 0; i < 31; ++i) vietnamese31 += "ư";  // two bytes each: characters count, not bytes
  const Case cases[] = {
      {"ngocanh", "ngocanh"},
      {std::string(31, 'a'), std::string(31, 'a')},
      {std::string(32, 'a'), "Guest"},
      {vietnamese31, vietnamese31},
      {vietnamese31 + "ư", "Guest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    Constant::m_UserName = c.name;
    LoadField(0);
    EXPECT_EQ(engine.Find("DownLeft/avatar/txtUserName")->GetComponent<engine::TextMesh>()->text, c.shown);
  }
}

TEST_F(PlayerController, ALongNameShrinksItsFontUntilItFitsAndStopsAtSizeOne) {
  Constant::m_UserName = "nguyenvanthanhlong";
  LoadField(0);
  engine::GameObject* name = engine.Find("DownLeft/avatar/txtUserName");
  auto* text = name->GetComponent<engine::TextMesh>();
  auto* rect = name->GetComponent<engine::RectTransform>();
  engine.Step();
  EXPECT_LE(text->PreferredWidth(), rect->width);
  EXPECT_GT(engine::TextMeasure::PreferredWidth(text->text, static_cast<float>(text->fontSize + 1)), rect->width);

  rect->width = 0.0f;  // a box nothing fits in must not hold the frame
  engine.Step();
  EXPECT_EQ(text->fontSize, 1);
}

TEST_F(PlayerController, ChangeGunTypeStaysWithinTheFourteenGuns) {
  LoadField(0);
  struct Case {
    int from;
    int step;
    int to;
  };
  const Case cases[] = {{0, -1, 0}, {13, 1, 13}, {0, 1, 1}, {5, -1, 4}, {3, 100, 13}, {3, -2147483647, 0}};
  for (const Case& c : cases) {
    ::PlayerController::typeGun = c.from;
    cannon().ChangeGunType(c.step);
    EXPECT_EQ(::PlayerController::typeGun, c.to) << c.from << " + " << c.step;
    EXPECT_EQ(engine.Find("cannonUser")->GetComponent<engine::Animator>()->GetInteger("m_type"), c.to);
  }
}

TEST_F(PlayerController, AShotCostsTheGunsPriceFromTheSeatAndTheStoredBalance) {
  const int costs[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 500};
  for (int gun = 0; gun < 14; ++gun) {
    SCOPED_TRACE(gun);
    LoadField(1);
    GiveBalance(10000);
    Constant::m_ScoreSpent = 0;
    ::PlayerController::typeGun = gun;
    engine.StepFrames(10);
    Hold();
    engine.Step();
    Release();
    engine.Step();
    EXPECT_EQ(Constant::GetScoreByShooter(1), 10000 - costs[gun]);
    EXPECT_EQ(::PlayerController::getPlayerScore(), 10000 - costs[gun]);
    EXPECT_EQ(Constant::m_ScoreSpent, costs[gun]);
    ASSERT_EQ(LiveBullets(1), 1u);
    EXPECT_EQ(bullets(1)[0]->typeGun, gun);
    EXPECT_EQ(bullets(1)[0]->m_Shooter, 1);
  }
}

TEST_F(PlayerController, AShotWithFewerPointsThanItsCostTakesWhatThereIsAndCountsOnlyThat) {
  LoadField(0);
  GiveBalance(50);
  Constant::m_ScoreSpent = 0;
  ::PlayerController::typeGun = 9;  // 100 a shot
  engine.StepFrames(10);
  Hold();
  engine.Step();
  EXPECT_EQ(Constant::GetScoreByShooter(0), 0);
  EXPECT_EQ(::PlayerController::getPlayerScore(), 0);
  EXPECT_EQ(Constant::m_ScoreSpent, 50);
  EXPECT_EQ(LiveBullets(0), 1u);  // it still fires
}

TEST_F(PlayerController, TheShotSoundFollowsTheSoundSwitchAndTheGunStateTheAnimation) {
  LoadField(0);
  GiveBalance(1000);
  auto* shot = engine.Find("cannonUser")->GetComponent<engine::AudioSource>();
  engine.StepFrames(10);
  Hold();
  engine.Step();
  EXPECT_EQ(Played(*shot), std::vector<std::string>{"sound/shoot"});
  EXPECT_EQ(cannon().m_state, ::PlayerController::Shooting);
  engine.StepFrames(30);  // the shooting clip ends and hands back to idle, between shots
  Release();
  engine.StepFrames(30);
  EXPECT_EQ(cannon().m_state, ::PlayerController::Idle);

  StorageLocal::setInt(StorageLocal::sound, 1);
  const std::size_t played = shot->played().size();
  Hold();
  engine.StepFrames(20);
  EXPECT_GT(LiveBullets(0), 2u);
  EXPECT_EQ(shot->played().size(), played);
}

TEST_F(PlayerController, AimTurnsToThePointerWithTheSeatsLimits) {
  struct Case {
    int seat;
    engine::Vector2 pointer;  // relative to the cannon on screen
    float angle;
  };
  const Case cases[] = {
      {0, {0.0f, 0.0f}, 0.0f},     {0, {0.0f, 100.0f}, 0.0f},    {0, {100.0f, 100.0f}, 45.0f},
      {0, {100.0f, -50.0f}, 95.0f}, {1, {-100.0f, -50.0f}, -95.0f}, {0, {-100.0f, 0.0f}, -90.0f},
      {2, {1.0f, 100.0f}, 85.0f},  {3, {-1.0f, 100.0f}, -85.0f},  {2, {0.0f, 100.0f}, 0.0f},
      {3, {0.0f, -100.0f}, 180.0f}, {2, {100.0f, -100.0f}, 135.0f},
  };
  for (const Case& c : cases) {
    const float angle = ::PlayerController::AimAngle({300.0f, 40.0f}, engine::Vector2(300.0f, 40.0f) + c.pointer, c.seat);
    EXPECT_NEAR(angle, c.angle, 1e-3f) << "seat " << c.seat << " at " << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(PlayerController, TheBulletLeavesTwoPointFourUnitsOutAlongTheBarrel) {
  LoadField(0);
  GiveBalance(1000);
  engine.StepFrames(10);
  const engine::Vector3 cannon_pos = engine.Find("cannonUser")->position();
  const engine::Vector3 screen = Util::WorldToScreenPoint(cannon_pos);
  Hold({screen.x + 100.0f, screen.y + 100.0f});  // 45 degrees to the right
  engine.Step();
  ASSERT_EQ(LiveBullets(0), 1u);
  BulletController& bullet = *bullets(0)[0];
  const float s = 2.4f * std::sin(45.0f / 57.29578f);
  EXPECT_NEAR(bullet.gameObject().position().x, cannon_pos.x + s, 1e-4f);
  EXPECT_NEAR(bullet.gameObject().position().y, cannon_pos.y + s, 1e-4f);
  EXPECT_NEAR(bullet.direction.x, s / 8.0f, 1e-5f);
  EXPECT_NEAR(bullet.direction.y, s / 8.0f, 1e-5f);
  EXPECT_NEAR(engine.Find("cannonUser")->eulerZ(), -45.0f, 1e-3f);
}

TEST_F(PlayerController, BulletSerialsGrowAcrossScenesAndTheCannonEmptiesItsListWhenItGoes) {
  LoadField(0);
  GiveBalance(100000);
  engine.StepFrames(10);
  Hold();
  engine.StepFrames(40);  // three shots, all started
  Release();
  engine.Step();
  ASSERT_EQ(LiveBullets(0), 3u);
  std::vector<int> ids;
  for (const auto& b : bullets(0)) ids.push_back(b->m_id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));

  LoadField(0);  // the old cannon went with its scene and emptied the list
  EXPECT_TRUE(bullets(0).empty());
  GiveBalance(100000);
  engine.StepFrames(10);
  Hold();
  engine.StepFrames(2);
  ASSERT_EQ(LiveBullets(0), 1u);
  EXPECT_EQ(bullets(0)[0]->m_id, 3);
}

TEST_F(PlayerController, HoldingFiresEveryQuarterSecondAndTappingEveryTwelveHundredths) {
  LoadField(0);
  GiveBalance(1000000);
  engine.StepFrames(30);
  std::vector<float> shots;
  auto record = [&] { shots.push_back(cannon().lastShootBulletTime); };
  Hold();
  float last = -1.0f;
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step();
    if (cannon().lastShootBulletTime != last) {
      last = cannon().lastShootBulletTime;
      record();
    }
    // Keep the bullet limit out of the way.
    for (auto& b : bullets(0)) {
      if (b) engine.activeScene().Destroy(b->gameObject());
    }
  }
  Release();
  ASSERT_GE(shots.size(), 4u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 0.25f);
    EXPECT_LE(shots[i] - shots[i - 1], 0.25f + kStep + 1e-4f);
  }

  // Taps: a press and a release each frame pair; the interval after a release is 0.12 s.
  shots.clear();
  engine.StepFrames(30);
  last = cannon().lastShootBulletTime;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 2 == 0) {
      Hold();
    } else {
      Release();
    }
    engine.Step();
    if (cannon().lastShootBulletTime != last) {
      last = cannon().lastShootBulletTime;
      record();
    }
    for (auto& b : bullets(0)) {
      if (b) engine.activeScene().Destroy(b->gameObject());
    }
  }
  ASSERT_GE(shots.size(), 4u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 0.12f);
    EXPECT_LE(shots[i] - shots[i - 1], 0.12f + 2 * kStep + 1e-4f);  // a press lands on every other frame
  }
}

TEST_F(PlayerController, TheLevelProgressBarShowsTheInLevelShareAtStart) {
  Constant::isUsingNewFeature = true;
  Constant::m_ScoreLevelCurrent = 300000;  // level 1 takes 600000
  LoadField(0);
  auto* bar = engine.Find("VipProgressCover/VipProgress")->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
  ::PlayerController::SetProgressBar(25);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
  EXPECT_NE(cannon().powerCtrl.get(), nullptr);
  EXPECT_EQ(cannon().powerCtrl->m_shooter, 0);
}

// A whole-number member of the program's summary line for the arguments (-1 when missing).
int RunSummary(const std::string& args, const std::string& member) {
  const std::string out = testsupport::RunGameBinary("--headless --debug --seed 1 " + args).out;
  const std::string key = "\"" + member + "\":";
  const std::size_t at = out.find(key);
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + key.size()));
}

int RunBalance(const std::string& args) { return RunSummary(args, "balance"); }

TEST_F(PlayerController, TheStartingBalanceOptionComesAfterDebugModeEmptiedTheSeat) {
  EXPECT_EQ(RunBalance("--frames 1"), 0);
  EXPECT_EQ(RunBalance("--frames 1 --balance 100000"), 100000);
  EXPECT_EQ(RunBalance("--frames 0 --balance 777"), 777);
  EXPECT_EQ(RunBalance("--frames 60 --balance 100000"), 100000);  // nobody fires
  // Holding the pointer over the sea fires from the first frames on: shots cost points (kills may
  // pay them back, so the points spent are what shows it).
  EXPECT_GT(RunSummary("--frames 60 --balance 100000 --hold-fire 480,300", "spent"), 0);
}

TEST_F(PlayerController, BadStartingOptionsAreAOneLineErrorWithTheUsage) {
  const char* bad[] = {"--balance -1", "--balance lots", "--balance", "--hold-fire 480",
                       "--hold-fire x,3", "--hold-fire 2000,10", "--hold-fire 10,-1", "--hold-fire"};
  const testsupport::TempDir dir("bad-start-options");
  const std::filesystem::path err = dir / "err.txt";
  for (const char* args : bad) {
    const testsupport::GameRun run = testsupport::RunGameBinary(std::string("--headless --frames 1 ") + args, err);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.err.rfind("fishtable: ", 0), 0u) << args << "\n" << run.err;
    EXPECT_NE(run.err.find("usage: fishtable"), std::string::npos) << args;
  }
}

// ---- Firing conditions, each blocking with every earlier one open ----

TEST_F(FiringConditions, EveryConditionBlocksTheShotInTheCannonsOrder) {
  struct Case {
    const char* name;
    std::function<void(FiringConditions&)> set;
    std::function<void(FiringConditions&)> check;  // what the blocking condition shows
  };
  auto none = [](FiringConditions&) {};
  const Case cases[] = {
      {"network lost", [](FiringConditions&) { GameUpdate::m_NetworkConnection = false; }, none},
      {"master account", [](FiringConditions&) { Constant::m_UserType = "master"; }, none},
      {"wealth-god event",
       [](FiringConditions&) {
         Constant::isUsingNewFeature = true;
         GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::thantai;
       },
       none},
      {"frozen mermaid missing",
       [](FiringConditions&) {
         Constant::isUsingNewFeature = true;
         GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::frozen_mermaid;
       },
       none},
      {"frozen mermaid dying",
       [](FiringConditions& t) {
         Constant::isUsingNewFeature = true;
         GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::frozen_mermaid;
         t.HeldMermaid(Boss_FrozenMermaidCtrl::Die);
       },
       none},
      {"pointer over a selected control",
       [](FiringConditions& t) {
         t.engine.input().SetPointerOverUIQuery([](int id, engine::Vector2) { return id == engine::Input::kMouse; });
         t.engine.input().SetSelectedUIElement(&t.engine.activeScene().CreateObject("button"));
       },
       none},
      {"a touch over a selected control",
       [](FiringConditions& t) {
         t.engine.input().PointerDown(0, {100.0f, 100.0f});
         t.engine.input().SetPointerOverUIQuery([](int id, engine::Vector2) { return id == 0; });
         t.engine.input().SetSelectedUIElement(&t.engine.activeScene().CreateObject("button"));
       },
       none},
      // A panel on screen and a pressed mini-game come next: the interface's gates, tested in the
      // play scene below.
      {"no points",
       [](FiringConditions&) { Constant::SetScoreUser(0); },
       [](FiringConditions& t) { EXPECT_TRUE(t.ArrowBlinks()); }},
      {"ten bullets on screen",
       [](FiringConditions& t) {
         for (int i = 0; i < 10; ++i) {
           auto* b = t.engine.Instantiate("Prefabs/bullet00")->GetComponent<BulletController>();
           t.bullets(0).push_back(b->ref<BulletController>());
         }
       },
       [](FiringConditions& t) {
         EXPECT_TRUE(t.Notice().enabled());
         EXPECT_EQ(t.Notice().text, "Số đạn của bạn đã vượt qúa 9 viên trên màn hình.");
       }},
      {"the interval not passed",
       [](FiringConditions& t) { t.cannon().lastShootBulletTime = t.engine.time().time() + 10.0f; }, none},
      {"the dragon event",
       [](FiringConditions&) {
         GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::dragon;
         GameUpdate::Instance().m_shooterKillDragon = 2;
       },
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    ReadyToFire();
    c.set(*this);
    const std::int32_t balance = ::PlayerController::getPlayerScore();
    const std::size_t before = LiveBullets(0);
    Hold();
    engine.StepFrames(20);
    EXPECT_EQ(LiveBullets(0), before);
    EXPECT_EQ(::PlayerController::getPlayerScore(), balance);
    c.check(*this);
    Release();
    engine.input().PointerUp(0, {100.0f, 100.0f});
    engine.input().SetPointerOverUIQuery({});
    engine.input().SetSelectedUIElement(nullptr);
    engine.Step();
  }
}

TEST_F(FiringConditions, WithEveryConditionOpenTheHeldPointerFires) {
  ReadyToFire();
  Hold();
  engine.StepFrames(2);
  EXPECT_EQ(LiveBullets(0), 1u);
  // Over an interface control that is not selected, and with the new feature's events absent.
  engine.input().SetPointerOverUIQuery([](int, engine::Vector2) { return true; });
  Constant::isUsingNewFeature = true;
  GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::frozen_mermaid;
  HeldMermaid(Boss_FrozenMermaidCtrl::Hurt);  // hurt, not dying
  engine.StepFrames(16);
  EXPECT_EQ(LiveBullets(0), 2u);
  // Without the new feature a wealth-god event does not hold the cannon.
  Constant::isUsingNewFeature = false;
  GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::thantai;
  engine.StepFrames(16);
  EXPECT_EQ(LiveBullets(0), 3u);
}

// The interface's gates, between a selected control under the pointer and the points, in the play
// scene as the game builds it: a panel over the sea and a pressed mini-game handle hold the cannon.
TEST_F(FiringConditions, APanelOnScreenOrAPressedMiniGameHoldsTheCannonInThePlayScene) {
  struct Case {
    const char* name;
    std::function<void(FiringConditions&)> set;
    bool fires;
  };
  const Case cases[] = {
      {"nothing over the sea", [](FiringConditions&) {}, true},
      {"a panel on screen", [](FiringConditions&) { GuiController::me->onClickOptionOpen(); }, false},
      {"a mini-game pressed",
       [](FiringConditions& t) {
         engine::GameObject* bar = t.engine.activeScene().FindIncludingInactive("DragBar");
         ASSERT_NE(bar, nullptr);
         engine::PointerEvent press;
         press.pointerId = engine::Input::kMouse;  // the pointer that then holds over the sea
         press.position = {480.0f, 400.0f};
         bar->GetComponent<DragController>()->OnPointerDown(press);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    engine.random().Script({0});  // first in the room: seat 0
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();
    ASSERT_TRUE(GuiController::me);
    ASSERT_EQ(::PlayerController::m_posShooter, 0);
    GiveBalance(100000);
    engine.StepFrames(30);
    c.set(*this);
    EXPECT_EQ(GuiController::me->isGuiOnScreen(), std::string(c.name) == "a panel on screen");
    const std::int32_t balance = ::PlayerController::getPlayerScore();
    Hold();
    engine.StepFrames(20);
    EXPECT_EQ(LiveBullets(0) > 0, c.fires);
    if (!c.fires) {
      EXPECT_EQ(::PlayerController::getPlayerScore(), balance);
    }
    Release();
    engine.Step();
  }
}

// A press on a button of the play screen, or a drag of the trade market's list, selects what it
// pressed in the frame of the press, so the cannon under it never fires: not even once.
TEST_F(FiringConditions, APressOnTheInterfaceFiresNothingFromItsFirstFrame) {
  const char* pressed[] = {"btnRightBar", "btnGameIGM", "btnTradeMarket", "ScrollView"};
  for (const char* name : pressed) {
    SCOPED_TRACE(name);
    FreshWorld();
    engine.random().Script({0});
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();
    ASSERT_EQ(::PlayerController::m_posShooter, 0);
    GiveBalance(100000);
    engine.StepFrames(30);
    engine::GameObject* target = engine.activeScene().FindIncludingInactive(name);
    ASSERT_NE(target, nullptr);
    if (std::string(name) == "ScrollView") {
      ASSERT_TRUE(GuiController::me);
      engine.activeScene().FindIncludingInactive("PanelTradeMarket")->SetActive(true);
      engine.Step();
    }
    const engine::Vector2 at = target->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // A button is tapped; the list is dragged within its view.
    const float drag = std::string(name) == "ScrollView" ? 12.0f : 0.0f;
    Hold(at);
    engine.Step();
    for (int step = 1; step <= 5; ++step) {
      engine.input().PointerMove(engine::Input::kMouse, {at.x, at.y + drag * step});
      engine.Step();
    }
    Release({at.x, at.y + 5.0f * drag});
    engine.StepFrames(3);
    EXPECT_EQ(LiveBullets(0), 0u);
    EXPECT_EQ(::PlayerController::getPlayerScore(), 100000);
  }
}

TEST_F(FiringConditions, AnEarlierConditionHidesTheLaterOnesEffects) {
  ReadyToFire();
  for (int i = 0; i < 10; ++i) {
    auto* b = engine.Instantiate("Prefabs/bullet00")->GetComponent<BulletController>();
    bullets(0).push_back(b->ref<BulletController>());
  }
  Constant::SetScoreUser(0);
  GameUpdate::m_NetworkConnection = false;
  Hold();
  engine.StepFrames(5);
  EXPECT_FALSE(ArrowBlinks());  // the network comes first
  GameUpdate::m_NetworkConnection = true;
  engine.StepFrames(5);
  EXPECT_TRUE(ArrowBlinks());  // then the points, before the bullet limit
  EXPECT_FALSE(Notice().enabled());
  GiveBalance(1000);
  engine.StepFrames(5);
  EXPECT_TRUE(Notice().enabled());
}

TEST_F(FiringConditions, NineBulletsAllowATenthTheTenthRefusesTheNextAndTheNoticeOutlastsTheLastRefusal) {
  ReadyToFire();
  Hold();
  engine.StepFrames(16 * 9);  // nine shots a quarter second apart; bullets bounce without fish
  EXPECT_EQ(LiveBullets(0), 9u);
  EXPECT_FALSE(Notice().enabled());
  engine.StepFrames(17);  // the tenth, and the limit holds the very next frame, before the interval
  EXPECT_EQ(LiveBullets(0), 10u);
  EXPECT_TRUE(Notice().enabled());
  engine.StepFrames(60);
  EXPECT_EQ(LiveBullets(0), 10u);
  EXPECT_TRUE(Notice().enabled());
  engine.StepFrames(5 * 60);  // the held press keeps the notice up
  EXPECT_TRUE(Notice().enabled());
  Release();
  engine.StepFrames(4 * 60 - 5);
  EXPECT_TRUE(Notice().enabled());
  engine.StepFrames(10);
  EXPECT_FALSE(Notice().enabled());

  // A bullet that is gone no longer counts, even if its entry stayed in the list.
  engine.activeScene().Destroy(bullets(0)[0]->gameObject());
  Hold();
  engine.StepFrames(2);
  EXPECT_EQ(LiveBullets(0), 10u);
}

TEST_F(FiringConditions, DragonTapsAtTheKillersSeatAddFiveUpToThreeHundredFiftyAndFireNothing) {
  ReadyToFire();
  GameUpdate& play = GameUpdate::Instance();
  play.m_specialEvent = GameUpdate::SpecialEvent::dragon;
  play.m_shooterKillDragon = 0;
  play.m_dragonClick = 340;
  auto* sound = engine.Find("SoundManager")->GetComponent<engine::AudioSource>();
  const std::int32_t balance = ::PlayerController::getPlayerScore();
  auto tap = [&] {
    Hold();
    engine.Step();
    Release();
    engine.StepFrames(40);  // the gold sound has ended before the next tap
  };
  for (int i = 0; i < 3; ++i) tap();
  EXPECT_EQ(play.m_dragonClick, 350);
  EXPECT_EQ(ShownDigits("dragonScore"), "350");
  EXPECT_EQ(Played(*sound), std::vector<std::string>(3, "sound/gold"));  // also at 350
  EXPECT_EQ(LiveBullets(0), 0u);
  EXPECT_EQ(::PlayerController::getPlayerScore(), balance);

  // A held press taps every quarter second.
  play.m_dragonClick = 5;
  Hold();
  engine.StepFrames(16 * 4);
  EXPECT_EQ(play.m_dragonClick, 25);
  // Another seat killed the dragon: presses do nothing at all.
  Release();
  engine.Step();
  play.m_shooterKillDragon = 1;
  play.m_dragonClick = 5;
  const std::size_t sounds = sound->played().size();
  Hold();
  engine.StepFrames(60);
  EXPECT_EQ(play.m_dragonClick, 5);
  EXPECT_EQ(sound->played().size(), sounds);
}

TEST_F(FiringConditions, DuringTheDragonEventTheBulletLimitAndThePointsComeFirst) {
  ReadyToFire();
  GameUpdate& play = GameUpdate::Instance();
  Hold();
  engine.StepFrames(16 * 10);
  ASSERT_EQ(LiveBullets(0), 10u);
  play.m_specialEvent = GameUpdate::SpecialEvent::dragon;
  play.m_shooterKillDragon = 0;
  play.m_dragonClick = 5;
  engine.StepFrames(30);
  EXPECT_EQ(play.m_dragonClick, 5);
  EXPECT_TRUE(Notice().enabled());

  Constant::SetScoreUser(0);
  bullets(0).clear();
  engine.StepFrames(30);
  EXPECT_EQ(play.m_dragonClick, 5);
  EXPECT_TRUE(ArrowBlinks());
}

}  // namespace
