/*
 * Checks which colliders are reported as touching, in what order, and what happens when handlers
 * or updates change the scene around a contact pass. Objects carry a collider and a logger that
 * writes each contact it receives to a journal, and tests compare that journal with the exact
 * expected sequence after stepping the engine. Reactions run inside delivery and actions run in
 * the update pass, which lets a test remove, move or create objects at a chosen point of the
 * frame. The shape tests skip stepping and ask the overlap function directly.
 */
#include "engine/contact_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/collider.h"
#include "engine/engine.h"

namespace {

using engine::Collider2D;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Journal = std::vector<std::string>;

// Writes "receiver<-other" for every contact its object gets, then runs an optional reaction.
class ContactLog : public Component {
 public:
  // Keeps a reference, so the journal must outlive the component.
  explicit ContactLog(Journal& journal) : journal_(journal) {}
  void OnContactBegin(Collider2D& other) override {
    // The entry is written before the reaction runs, so a contact is on record even when its own
    // handler takes an object out of play.
    journal_.push_back(gameObject().name() + "<-" + other.gameObject().name());
    if (react) react(other);
  }
  std::function<void(Collider2D&)> react;

 private:
  Journal& journal_;
};

// Runs an action in the update pass of the next frame, once.
class UpdateAction : public Component {
 public:
  std::function<void()> action;
  void Update() override {
    // The member is emptied before the call, so the action runs once, and one that stores a new
    // action while running does not have it wiped afterwards.
    if (action) std::exchange(action, nullptr)();
  }
};

struct ContactsFixture : ::testing::Test {
  // Declared before the engine so that it is destroyed after it; the loggers inside the engine
  // refer to it.
  Journal journal;
  Engine engine;

  GameObject& Circle(const std::string& name, Vector2 at, float radius = 0.5f) {
    GameObject& o = engine.activeScene().CreateObject(name);
    o.SetPosition(Vector3(at));
    o.AddComponent<Collider2D>().SetCircle(radius);
    o.AddComponent<ContactLog>(journal);
    return o;
  }
  // This helper and the next dereference the lookup directly, so they need an object that has the
  // component, such as one made by Circle.
  static ContactLog& Log(GameObject& o) { return *o.GetComponent<ContactLog>(); }
  static Collider2D& Col(GameObject& o) { return *o.GetComponent<Collider2D>(); }
};

using Contacts = ContactsFixture;

TEST_F(Contacts, BeginOnlyOnceWhileOverlappingAndAgainAfterSeparating) {
  GameObject& fish = Circle("fish", {0, 0});
  // Centres 0.5 apart with radii that add up to 1, so the two overlap from the first step.
  GameObject& bullet = Circle("bullet", {0.5f, 0});
  engine.Step();
  EXPECT_EQ(journal, (Journal{"fish<-bullet", "bullet<-fish"}));
  EXPECT_TRUE(engine.contacts().IsTouching(Col(fish), Col(bullet)));
  engine.StepFrames(3);
  EXPECT_EQ(journal.size(), 2u);

  bullet.SetPosition({5, 0, 0});
  engine.Step();
  EXPECT_FALSE(engine.contacts().IsTouching(Col(fish), Col(bullet)));
  // The bullet returns from the other side, 0.75 away. The step spent apart ended the old contact,
  // so this one counts as new.
  bullet.SetPosition({-0.75f, 0, 0});
  engine.Step();
  EXPECT_EQ(journal, (Journal{"fish<-bullet", "bullet<-fish", "fish<-bullet", "bullet<-fish"}));
}

TEST_F(Contacts, PairsComeInWakeOrderFirstColliderFirst) {
  Circle("a", {0, 0});
  Circle("b", {0.25f, 0});
  Circle("c", {0.5f, 0});
  Circle("far", {10, 0});
  engine.Step();
  // Pairs run as (a,b), (a,c), (b,c), and in each pair the collider made earlier is told first.
  // "far" is over 9 units from the rest and never shows up.
  EXPECT_EQ(journal, (Journal{"a<-b", "b<-a", "a<-c", "c<-a", "b<-c", "c<-b"}));
}

TEST_F(Contacts, TheyFollowMovesMadeInTheSameFramesUpdatePass) {
  Circle("fish", {0, 0});
  GameObject& bullet = Circle("bullet", {3, 0});
  auto& mover = bullet.AddComponent<UpdateAction>();
  engine.Step();
  EXPECT_TRUE(journal.empty());
  // The move happens in the update pass and the same Step must report it, so contacts have to be
  // worked out after updates, from current positions.
  mover.action = [&] { bullet.SetPosition({0.25f, 0, 0}); };
  engine.Step();
  EXPECT_EQ(journal, (Journal{"fish<-bullet", "bullet<-fish"}));
}

// How a handler takes the bullet out of play.
struct TakeOut {
  const char* name;
  std::function<void(Collider2D&)> act;
};

// Destroying only marks the object until the end of the frame, so in all three cases the collider
// still exists during delivery and has to be passed over.
const TakeOut kTakeOuts[] = {
    {"disable its collider", [](Collider2D& c) { c.SetEnabled(false); }},
    {"deactivate its object", [](Collider2D& c) { c.gameObject().SetActive(false); }},
    {"mark its object destroyed", [](Collider2D& c) { c.scene().Destroy(c.gameObject()); }},
};

TEST_F(Contacts, ABulletOverThreeFishGoesToTheFirstFishWhenThatFishTakesItOut) {
  // Creation order decides which side of a pair is told first, so both orders are tried.
  for (bool bullet_first : {false, true}) {
    for (const TakeOut& take : kTakeOuts) {
      SCOPED_TRACE(std::string(take.name) + (bullet_first ? ", bullet made first" : ", fish made first"));
      // Each round gets its own journal and engine, so no contact carries over; the journal again
      // comes first to outlive the engine.
      Journal j;
      Engine e;
      auto make = [&](const std::string& name, float x) -> GameObject& {
        GameObject& o = e.activeScene().CreateObject(name);
        o.SetPosition({x, 0, 0});
        o.AddComponent<Collider2D>().SetCircle(0.5f);
        o.AddComponent<ContactLog>(j);
        return o;
      };
      GameObject* bullet = bullet_first ? &make("bullet", 0) : nullptr;
      GameObject& f1 = make("fish1", -0.25f);
      make("fish2", 0.25f);
      make("fish3", 0.0f);
      if (!bullet) bullet = &make("bullet", 0);
      f1.GetComponent<ContactLog>()->react = [&](Collider2D& other) {
        if (other.gameObject().name() == "bullet") take.act(other);
      };
      e.Step();
      // With the bullet made first, it hears of fish1 before fish1 reacts, which gives two
      // entries. With fish1 first, its reaction removes the bullet before the bullet's own side is
      // delivered. Either way fish2 and fish3 get nothing from it.
      const Journal expected = bullet_first ? Journal{"bullet<-fish1", "fish1<-bullet"} : Journal{"fish1<-bullet"};
      Journal bullet_contacts;
      for (const std::string& line : j) {
        // Only entries that involve the bullet are compared, because the overlapping fish also log
        // each other.
        if (line.find("bullet") != std::string::npos) bullet_contacts.push_back(line);
      }
      EXPECT_EQ(bullet_contacts, expected);
      // The fish among themselves still touch.
      EXPECT_NE(std::find(j.begin(), j.end(), "fish2<-fish3"), j.end());
    }
  }
}

TEST_F(Contacts, WithoutATakeOutEveryFishGetsTheBulletInOrder) {
  Circle("fish1", {-0.25f, 0});
  Circle("fish2", {0.25f, 0});
  // Its centre is 3 units from the bullet, far more than the others' 0.25, yet 3 is under the
  // radii's sum of 3.5. It comes last by creation order.
  Circle("fish3", {0.0f, 3.0f}, 3.0f);
  Circle("bullet", {0, 0});
  engine.Step();
  Journal fish_sides;
  for (const std::string& line : journal) {
    // rfind with position 0 matches only at the start of the line, so this keeps entries where a
    // fish is the receiver.
    if (line.rfind("fish", 0) == 0 && line.find("bullet") != std::string::npos) fish_sides.push_back(line);
  }
  EXPECT_EQ(fish_sides, (Journal{"fish1<-bullet", "fish2<-bullet", "fish3<-bullet"}));
}

TEST_F(Contacts, ATakenOutColliderEarlierInTheStepGetsNothingAndBeginsWhenBack) {
  for (const TakeOut& take : kTakeOuts) {
    SCOPED_TRACE(take.name);
    Journal j;
    Engine e;
    auto make = [&](const std::string& name, float x) -> GameObject& {
      GameObject& o = e.activeScene().CreateObject(name);
      o.SetPosition({x, 0, 0});
      o.AddComponent<Collider2D>().SetCircle(0.5f);
      o.AddComponent<ContactLog>(j);
      return o;
    };
    GameObject& fish = make("fish", 0);
    GameObject& bullet = make("bullet", 5);
    // The plain reference dangles once the object is destroyed; the Ref can be tested first.
    const engine::Ref<GameObject> bullet_ref = bullet.ref();
    auto& update = e.activeScene().CreateObject("game").AddComponent<UpdateAction>();
    e.Step();
    // The bullet is moved onto the fish and taken out within one update pass, so the overlap
    // exists but must not be reported.
    update.action = [&] {
      bullet.SetPosition({0.25f, 0, 0});
      take.act(*bullet.GetComponent<Collider2D>());
    };
    e.Step();
    EXPECT_TRUE(j.empty());
    if (!bullet_ref) continue;  // destroyed at the end of that frame
    // Between them these two calls undo both a disabled collider and a deactivated object, so one
    // path serves either case.
    bullet.GetComponent<Collider2D>()->SetEnabled(true);
    bullet.SetActive(true);
    e.Step();
    EXPECT_EQ(j, (Journal{"fish<-bullet", "bullet<-fish"}));
    EXPECT_TRUE(e.contacts().IsTouching(*fish.GetComponent<Collider2D>(), *bullet.GetComponent<Collider2D>()));
  }
}

TEST_F(Contacts, ADestroyedObjectNeverTouchesAndLeavesTheSystem) {
  GameObject& fish = Circle("fish", {0, 0});
  Circle("bullet", {0.25f, 0});
  engine.activeScene().Destroy(fish);
  engine.Step();
  EXPECT_TRUE(journal.empty());
  // The one collider left is the bullet's.
  EXPECT_EQ(engine.contacts().colliderCount(), 1u);
}

TEST_F(Contacts, TwoCollidersOfOneObjectNeverTouch) {
  GameObject& fish = Circle("fish", {0, 0});
  // The box covers the circle, so only their shared owner keeps this pair from being reported.
  fish.AddComponent<Collider2D>().SetBox({1, 1});
  engine.Step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, AColliderMadeDuringDeliveryTakesPartFromTheNextPass) {
  GameObject& fish = Circle("fish", {0, 0});
  Circle("bullet", {0.25f, 0});
  bool made = false;
  Log(fish).react = [&](Collider2D&) {
    // The net touches the fish in the second step and calls this reaction again; without the flag,
    // another net would be made there.
    if (made) return;
    made = true;
    Circle("net", {0, 0.25f}, 1.0f);
  };
  engine.Step();
  EXPECT_EQ(journal, (Journal{"fish<-bullet", "bullet<-fish"}));
  journal.clear();
  engine.Step();
  // The net's centre is within reach of both older circles. It was made last, so it is the second
  // collider in both new pairs, while the old fish and bullet pair stays silent.
  EXPECT_EQ(journal, (Journal{"fish<-net", "net<-fish", "bullet<-net", "net<-bullet"}));
}

// Shapes against each other where their objects are now.
struct OverlapCase {
  const char* name;
  float box_degrees;
  Vector3 box_scale;
  Vector2 box_size;
  Vector2 box_offset;
  Vector2 circle_at;
  float circle_radius;
  bool overlap;
};

TEST(ContactsShapes, BoxesFollowRotationScaleAndOffset) {
  // A 2 x 2 box reaches 1 unit along x, but 1.414 when turned 45 degrees, and a circle at 1.45
  // with radius 0.1 starts at 1.35, so only the turned box meets it. Scaling x by 2 moves the edge
  // to 2, past the 1.8 where the circle at 1.9 starts. A turn of 90 degrees carries the offset (2,
  // 0) to (0, 2).
  const OverlapCase cases[] = {
      {"corner out of reach unturned", 0, {1, 1, 1}, {2, 2}, {}, {1.45f, 0}, 0.1f, false},
      {"turned 45 degrees its corner reaches", 45, {1, 1, 1}, {2, 2}, {}, {1.45f, 0}, 0.1f, true},
      {"scaled up it reaches", 0, {2, 1, 1}, {2, 2}, {}, {1.9f, 0}, 0.1f, true},
      {"mirrored changes nothing", 0, {-2, 1, 1}, {2, 2}, {}, {1.9f, 0}, 0.1f, true},
      {"edges touching count", 0, {1, 1, 1}, {2, 2}, {}, {1.5f, 0}, 0.5f, true},
      {"offset follows the turn", 90, {1, 1, 1}, {1, 1}, {2, 0}, {0, 2}, 0.1f, true},
      {"offset turned away", 90, {1, 1, 1}, {1, 1}, {2, 0}, {2, 0}, 0.1f, false},
      {"zero-size box touches nothing", 0, {1, 1, 1}, {0, 2}, {}, {0, 0}, 1.0f, false},
      {"flattened box touches nothing", 0, {1, 0, 1}, {2, 2}, {}, {0, 0}, 1.0f, false},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& box = engine.activeScene().CreateObject("box");
    box.SetLocalEulerZ(c.box_degrees);
    box.SetLocalScale(c.box_scale);
    box.AddComponent<Collider2D>().SetBox(c.box_size, c.box_offset);
    GameObject& circle = engine.activeScene().CreateObject("circle");
    circle.SetPosition(Vector3(c.circle_at));
    circle.AddComponent<Collider2D>().SetCircle(c.circle_radius);
    EXPECT_EQ(engine::ContactSystem::TestOverlap(*box.GetComponent<Collider2D>(), *circle.GetComponent<Collider2D>()),
              c.overlap);
  }
}

TEST(ContactsShapes, CircleRadiusGrowsWithTheLargerScaleAndItsOffsetTurns) {
  Engine engine;
  GameObject& a = engine.activeScene().CreateObject("a");
  // The larger scale counts by magnitude: -3 gives 3 * 0.5 = 1.5. Adding the other circle's 0.5
  // puts the limit at 2.0, which the distances 1.9 and 2.1 bracket.
  a.SetLocalScale({1, -3, 1});
  a.AddComponent<Collider2D>().SetCircle(0.5f);  // radius 1.5
  GameObject& b = engine.activeScene().CreateObject("b");
  b.SetPosition({1.9f, 0, 0});
  auto& cb = b.AddComponent<Collider2D>();
  cb.SetCircle(0.5f);
  auto& ca = *a.GetComponent<Collider2D>();
  EXPECT_TRUE(engine::ContactSystem::TestOverlap(ca, cb));
  b.SetPosition({2.1f, 0, 0});
  EXPECT_FALSE(engine::ContactSystem::TestOverlap(ca, cb));

  // An offset (1, 0) on an object turned 90 degrees sits above it.
  cb.SetCircle(0.25f, {1, 0});
  b.SetPosition({5, 5, 0});
  b.SetLocalEulerZ(90);
  a.SetLocalScale({1, 1, 1});
  a.SetPosition({5, 6, 0});
  // The radii add up to just 0.35. Had the offset not turned, the centres would be about 1.41
  // apart and the check would fail.
  ca.SetCircle(0.1f);
  EXPECT_TRUE(engine::ContactSystem::TestOverlap(ca, cb));
}

// Categories: a crowd that touches only a few meets them, never itself; pairs still come in
// contact order, from whichever side they were found.
TEST_F(ContactsFixture, CategoriesThatDoNotTouchAreNeverTestedAndPairsKeepTheirOrder) {
  GameObject& fish1 = Circle("fish1", {0.0f, 0.0f});
  GameObject& fish2 = Circle("fish2", {0.3f, 0.0f});
  GameObject& fish3 = Circle("fish3", {0.6f, 0.0f});
  GameObject& bullet = Circle("bullet", {0.3f, 0.2f});
  Circle("rock", {0.6f, 0.3f});  // the defaults touch everything
  for (GameObject* fish : {&fish1, &fish2, &fish3}) {
    Col(*fish).category = 2;
    // The fish name only the bullet's category, 4, and the bullet names theirs, 2. The fish
    // overlap, with even fish1 and fish3 just 0.6 apart against a radius sum of 1, so only the
    // categories keep them from meeting.
    Col(*fish).touches = 4;
  }
  Col(bullet).category = 4;
  Col(bullet).touches = 2;
  engine.Step();
  const Journal expected = {"fish1<-bullet", "bullet<-fish1", "fish1<-rock",   "rock<-fish1",   "fish2<-bullet",
                            "bullet<-fish2", "fish2<-rock",   "rock<-fish2",   "fish3<-bullet", "bullet<-fish3",
                            "fish3<-rock",   "rock<-fish3",   "bullet<-rock",  "rock<-bullet"};
  EXPECT_EQ(journal, expected);
  // Overlapping shapes are not enough here: a pair ruled out by category is not held as touching
  // either.
  EXPECT_FALSE(engine.contacts().IsTouching(Col(fish1), Col(fish2)));
  EXPECT_TRUE(engine.contacts().IsTouching(Col(fish3), Col(bullet)));
}

}  // namespace
