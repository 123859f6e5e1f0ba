/*
 * Checks the timed motions of interface objects: PanelMover slides a panel between two points,
 * ScaleTween runs a scale through steps, and both call back on arrival. Time passes by stepping
 * the engine, 60 frames to the second, so the frame counts stand for exact moments within a
 * motion. A motion that is replaced, reset or stopped loses its callback, and one of zero duration
 * finishes inside the call that starts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "engine/scale_tween.h"

namespace {

using engine::Button;
using engine::Engine;
using engine::GameObject;
using engine::PanelMover;
using engine::RectTransform;
using engine::Vector2;

// The login page: it slides from below the screen (0, -600) to its place (0, 0) in 0.5 s.
struct Page {
  Engine engine;
  GameObject* page = nullptr;
  PanelMover* mover = nullptr;
  RectTransform* rect = nullptr;
  std::vector<std::string> journal;

  explicit Page(bool autoAnimate = false) {
    GameObject& root = engine.activeScene().CreateObject("GuiMM");
    root.AddComponent<engine::Canvas>();
    page = &engine.activeScene().CreateObject("LoginPage", &root);
    rect = &page->AddComponent<RectTransform>(600.0f, 400.0f);
    mover = &page->AddComponent<PanelMover>();
    mover->duration = 0.5f;
    mover->SetStartPoint({0.0f, -600.0f});
    mover->SetEndPoint({0.0f, 0.0f});
    // Set before the first step, so that the page already has its automatic setting when the
    // engine starts running it.
    mover->SetAutoAnimate(autoAnimate);
    engine.Step();
  }
  void Frames(int n) { engine.StepFrames(n); }
};

TEST(UiPanelMover, MovesInOverItsDurationAndCallsBackOnceAtTheEnd) {
  Page p;
  p.mover->MoveIn([&] { p.journal.push_back("in"); });
  // MoveIn puts the page at its start point at once, before a frame has passed.
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.y, -600.0f);
  p.Frames(15);  // a quarter of a second: halfway
  EXPECT_NEAR(p.rect->anchoredPosition.y, -300.0f, 1.0f);
  EXPECT_TRUE(p.mover->moving());
  EXPECT_TRUE(p.journal.empty());
  // 15 + 14 = 29 frames are 0.483 s, just short of the end; the 30th completes the 0.5 s.
  p.Frames(14);
  EXPECT_TRUE(p.journal.empty());
  p.Frames(1);
  EXPECT_EQ(p.journal, std::vector<std::string>{"in"});
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.y, 0.0f);
  p.Frames(30);
  EXPECT_EQ(p.journal.size(), 1u);

  // Out goes back to the start; a callback may start the next move.
  p.mover->MoveOut([&] {
    p.journal.push_back("out");
    p.mover->MoveIn([&] { p.journal.push_back("in again"); });
  });
  // The callback starts the next move within the frame that ends this one. That move begins at the
  // same start point, so the page still reads -600.
  p.Frames(30);
  EXPECT_EQ(p.journal.back(), "out");
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.y, -600.0f);
  p.Frames(30);
  EXPECT_EQ(p.journal.back(), "in again");
}

TEST(UiPanelMover, ResetAndANewMoveDropTheCallbackOfTheMoveUnderWay) {
  Page p;
  p.mover->MoveIn([&] { p.journal.push_back("first"); });
  p.Frames(10);
  p.mover->MoveOut([&] { p.journal.push_back("second"); });
  p.Frames(10);
  // Reset returns the page to its start point and drops "second", as MoveOut dropped "first"; 60
  // more frames would be enough for either to arrive.
  p.mover->Reset();
  EXPECT_FALSE(p.mover->moving());
  EXPECT_FLOAT_EQ(p.mover->position().y, -600.0f);
  p.Frames(60);
  EXPECT_TRUE(p.journal.empty());

  // A duration of 0 arrives inside the call.
  p.mover->duration = 0.0f;
  p.mover->MoveIn([&] { p.journal.push_back("now"); });
  EXPECT_EQ(p.journal, std::vector<std::string>{"now"});
  EXPECT_FLOAT_EQ(p.mover->position().y, 0.0f);
}

TEST(UiPanelMover, AutomaticAnimationRunsOnEnableUntilSwitchedOff) {
  Page p(/*autoAnimate=*/true);
  EXPECT_TRUE(p.mover->moving());
  // 40 frames outlast the 30 of the move, so the movement seen after switching the page off and on
  // is a new one, again from the start point.
  p.Frames(40);
  p.page->SetActive(false);
  p.page->SetActive(true);
  EXPECT_TRUE(p.mover->moving());
  EXPECT_FLOAT_EQ(p.mover->position().y, -600.0f);
  p.mover->SetAutoAnimate(false);
  // The move under way is ended first, so that one seen later could only come from enabling the
  // page.
  p.mover->Reset();
  p.page->SetActive(false);
  p.page->SetActive(true);
  EXPECT_FALSE(p.mover->moving());

  // An object without a rectangle moves by its local position.
  GameObject& plain = p.engine.activeScene().CreateObject("plain");
  auto& mover = plain.AddComponent<PanelMover>();
  mover.SetAutoAnimate(false);
  mover.duration = 0.0f;
  mover.SetEndPoint({3.0f, 4.0f});
  mover.MoveIn();
  EXPECT_FLOAT_EQ(plain.localPosition().x, 3.0f);
}

TEST(UiPanelMover, ButtonsBelowAnObjectAreDisabledForATimeAndComeBack) {
  Page p;
  GameObject& login = p.engine.activeScene().CreateObject("btnLogin", p.page);
  auto& b1 = login.AddComponent<Button>();
  GameObject& hidden = p.engine.activeScene().CreateObject("btnRegister", p.page);
  auto& b2 = hidden.AddComponent<Button>();
  hidden.SetActive(false);
  GameObject& off = p.engine.activeScene().CreateObject("btnOff", p.page);
  auto& b3 = off.AddComponent<Button>();
  b3.interactable = false;

  // Buttons on inactive objects are reached too. Those already off are left out of the return,
  // which is why b3 stays off.
  p.mover->DisableButtonsFor(*p.page, 1.0f);
  EXPECT_FALSE(b1.interactable);
  EXPECT_FALSE(b2.interactable);
  // The timer runs even while the mover's object is inactive.
  p.page->SetActive(false);
  // 59 frames are 0.983 s, still within the second; two more pass its end.
  p.Frames(59);
  EXPECT_FALSE(b1.interactable);
  p.Frames(2);
  EXPECT_TRUE(b1.interactable);
  EXPECT_TRUE(b2.interactable);
  EXPECT_FALSE(b3.interactable);  // it was off before, so it stays off

  // The direct switch sets no timer.
  PanelMover::SetButtonsInteractable(*p.page, false);
  EXPECT_FALSE(b1.interactable);
}

TEST(UiScaleTween, APulseGoesUpAndBackInItsTotalTimeThenCallsBack) {
  Engine engine;
  GameObject& notice = engine.activeScene().CreateObject("Panel");
  auto& tween = notice.AddComponent<engine::ScaleTween>();
  engine.Step();
  int done = 0;
  const engine::Vector3 one{1.0f, 1.0f, 1.0f};
  const engine::Vector3 big{1.1f, 1.1f, 1.0f};
  // The first value is the starting scale, and each step gives a target with the seconds to reach
  // it: three frames up and three back.
  tween.Play(one, {{big, 0.05f}, {one, 0.05f}}, [&] { ++done; });
  engine.StepFrames(3);  // 0.05 s: at the top
  EXPECT_NEAR(notice.localScale().x, 1.1f, 1e-4f);
  engine.StepFrames(2);
  // After five of the six frames the scale is still on its way down, so the callback must not have
  // run.
  EXPECT_GT(notice.localScale().x, 1.0f);
  EXPECT_EQ(done, 0);
  engine.StepFrames(1);  // 0.1 s
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(notice.localScale().x, 1.0f, 1e-6f);

  // From half size to full in 0.6 s; Stop keeps the scale and drops the callback.
  tween.Play({0.5f, 0.5f, 1.0f}, one, 0.6f, [&] { ++done; });
  // 18 frames are 0.3 s, half of the 0.6 s, so the scale is 0.5 + 0.5 * 0.5 = 0.75.
  engine.StepFrames(18);
  EXPECT_NEAR(notice.localScale().x, 0.75f, 1e-3f);
  tween.Stop();
  engine.StepFrames(60);
  EXPECT_NEAR(notice.localScale().x, 0.75f, 1e-3f);
  EXPECT_EQ(done, 1);
  // This raises the count from 1 to 2 without a step, which also shows that the stopped tween's
  // callback never ran.
  tween.Play(one, big, 0.0f, [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(tween.playing());
}

}  // namespace
