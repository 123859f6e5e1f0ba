#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Scene;

// Records every callback it gets, in order, into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { journal_.push_back(name_ + ".Awake"); }
  void OnEnable() override { journal_.push_back(name_ + ".OnEnable"); }
  void Start() override { journal_.push_back(name_ + ".Start"); }
  void Update() override { journal_.push_back(name_ + ".Update"); }
  void OnDisable() override { journal_.push_back(name_ + ".OnDisable"); }
  void OnDestroy() override { journal_.push_back(name_ + ".OnDestroy"); }

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};

class Early : public Recorder {
  using Recorder::Recorder;
};
class Late : public Recorder {
  using Recorder::Recorder;
};

TEST(SceneLifecycle, CallbacksComeInTheirOrderAndStartPrecedesTheFirstUpdate) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  GameObject& o = engine.activeScene().CreateObject("a");
  o.AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.Step();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST(SceneLifecycle, ExecutionOrderDecidesStartAndUpdateWhateverTheCreationOrder) {
  std::vector<std::string> journal;
  Engine engine;
  engine.executionOrder().Set<Early>(-10);
  engine.executionOrder().Set<Late>(10);
  engine.activeScene().CreateObject("l").AddComponent<Late>(journal, "late");
  engine.activeScene().CreateObject("e").AddComponent<Early>(journal, "early");
  journal.clear();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update"}));
}

TEST(SceneLifecycle, BuildersSetFieldsBeforeAwakeAndInactiveObjectsWakeWhenActivated) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  GameObject* hidden = nullptr;
  {
    Scene::BuildBatch batch(engine.activeScene());
    GameObject& o = engine.activeScene().CreateObject("shown");
    o.AddComponent<Recorder>(journal, "shown");
    GameObject& h = engine.activeScene().CreateObject("hidden");
    h.SetActive(false);
    h.AddComponent<Recorder>(journal, "hidden");
    hidden = &h;
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"shown.Awake", "shown.OnEnable"}));
  journal.clear();
  hidden->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST(SceneLifecycle, DestructionIsDeferredToTheEndOfTheFrameAndHandlesThenReadEmpty) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  GameObject& parent = engine.activeScene().CreateObject("parent");
  GameObject& child = engine.activeScene().CreateObject("child", &parent);
  auto& rec = child.AddComponent<Recorder>(journal, "child");
  engine::Ref<GameObject> parent_ref = parent.ref();
  engine::Ref<Recorder> rec_ref = rec.ref<Recorder>();
  engine.Step();

  engine.activeScene().Destroy(parent);
  EXPECT_TRUE(parent_ref);  // still there until the frame's flush
  journal.clear();
  engine.Step();
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(rec_ref);
  // A marked object gets no more updates; it goes at the end of the frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
  EXPECT_EQ(engine.activeScene().objectCount(), 0u);
}

TEST(SceneLifecycle, AnObjectDestroyedDuringUpdateStillFinishesTheFrameSafely) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
      if (victim) scene().Destroy(*victim);
      victim = nullptr;
    }
  };
  GameObject& victim = engine.activeScene().CreateObject("victim");
  victim.AddComponent<Recorder>(journal, "victim");
  auto& killer = engine.activeScene().CreateObject("killer").AddComponent<Killer>();
  killer.victim = &victim;
  engine.Step();
  engine.Step();
  EXPECT_EQ(engine.activeScene().Find("victim"), nullptr);
}

TEST(SceneFind, ByNamePathTagAndTypeFollowTheActiveRules) {
  Engine engine;
  Scene& s = engine.activeScene();
  GameObject& seat = s.CreateObject("DownLeft");
  GameObject& bar = s.CreateObject("gunBar", &seat);
  GameObject& up = s.CreateObject("btnCannonUp", &bar);
  GameObject& fish = s.CreateObject("fish");
  fish.SetTag("Fish");
  bar.SetActive(false);

  EXPECT_EQ(s.Find("DownLeft/gunBar/btnCannonUp"), &up);  // a path reaches inactive children
  EXPECT_EQ(seat.Find("gunBar/btnCannonUp"), &up);
  EXPECT_EQ(s.Find("btnCannonUp"), nullptr);  // a plain name finds active objects only
  EXPECT_EQ(s.FindIncludingInactive("btnCannonUp"), &up);
  EXPECT_EQ(s.FindWithTag("Fish"), &fish);
  fish.SetActive(false);
  EXPECT_EQ(s.FindWithTag("Fish"), nullptr);
  EXPECT_EQ(s.Find("nothing/at/all"), nullptr);
}

TEST(SceneTransform, ChildPositionsFollowTheParentsTranslationRotationAndScale) {
  Engine engine;
  GameObject& parent = engine.activeScene().CreateObject("p");
  GameObject& child = engine.activeScene().CreateObject("c", &parent);
  parent.SetPosition({2, 3, 0});
  parent.SetLocalEulerZ(90);
  parent.SetLocalScale({2, 2, 1});
  child.SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(child.position().x, 2.0f, 1e-5);
  EXPECT_NEAR(child.position().y, 5.0f, 1e-5);
  child.SetPosition({0, 0, 0});
  EXPECT_NEAR(child.position().x, 0.0f, 1e-5);
  EXPECT_NEAR(child.position().y, 0.0f, 1e-5);
  child.SetParent(nullptr);
  EXPECT_NEAR(child.position().x, 0.0f, 1e-5);
}

// Several points turned in one walk come out exactly as each turned alone, through a chain of
// turned, scaled and mirrored parents.
TEST(SceneTransform, PointsTurnedTogetherEqualEachTurnedAlone) {
  Engine engine;
  GameObject& root = engine.activeScene().CreateObject("root");
  GameObject& middle = engine.activeScene().CreateObject("middle", &root);
  GameObject& leaf = engine.activeScene().CreateObject("leaf", &middle);
  root.SetLocalPosition({12.5f, -3.25f, 1.0f});
  root.SetLocalEulerZ(33.3f);
  root.SetLocalScale({1.7f, -0.6f, 1.0f});
  middle.SetLocalPosition({-0.3f, 4.1f, 0.0f});
  middle.SetLocalEulerZ(-117.0f);
  middle.SetLocalScale({0.45f, 0.45f, 2.0f});
  leaf.SetLocalPosition({0.07f, 0.9f, -1.0f});
  leaf.SetLocalEulerZ(271.9f);
  for (const GameObject* object : {&root, &middle, &leaf}) {
    engine::Vector3 points[] = {{0, 0, 0}, {3.7f, 0, 0}, {0, -2.2f, 0}, {1e-3f, 5e4f, 0.5f}};
    const std::vector<engine::Vector3> local(std::begin(points), std::end(points));
    object->TransformPoints(points, std::size(points));
    for (std::size_t i = 0; i < local.size(); ++i) {
      const engine::Vector3 alone = object->TransformPoint(local[i]);
      EXPECT_EQ(points[i].x, alone.x) << object->name() << " " << i;
      EXPECT_EQ(points[i].y, alone.y) << object->name() << " " << i;
      EXPECT_EQ(points[i].z, alone.z) << object->name() << " " << i;
    }
  }
}

TEST(SceneLoading, ALoadReplacesTheSceneKeepsKeptObjectsAndUnknownNamesAreIgnored) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  engine.resources().RegisterScene("one", [&](Scene& s) { s.CreateObject("a").AddComponent<Recorder>(journal, "a"); });
  engine.resources().RegisterScene("two", [&](Scene& s) { s.CreateObject("b"); });
  ASSERT_TRUE(engine.LoadScene("one"));
  GameObject& kept = engine.activeScene().CreateObject("kept");
  engine.DontDestroyOnLoad(kept);
  engine::Ref<GameObject> a = engine.Find("a")->ref();

  struct Loader : Component {
    void Update() override {
      if (!done) engine().LoadScene("two");
      done = true;
    }
    bool done = false;
  };
  engine.Find("a")->AddComponent<Loader>();
  engine.Step();  // the load asked for during the frame happens at its end
  EXPECT_EQ(engine.activeScene().name(), "two");
  EXPECT_FALSE(a);
  EXPECT_NE(engine.Find("kept"), nullptr);
  EXPECT_NE(engine.Find("b"), nullptr);

  engine::LogCapture log;
  EXPECT_FALSE(engine.LoadScene("nowhere"));
  EXPECT_EQ(engine.activeScene().name(), "two");
  EXPECT_TRUE(log.contains("nowhere"));
}

TEST(SceneLoading, TemplatesInstantiateUnderAParentAndMissingOnesGiveNothing) {
  Engine engine;
  engine.resources().RegisterTemplate("Prefabs/net", [](Scene& s) -> GameObject& {
    GameObject& o = s.CreateObject("net");
    s.CreateObject("ring", &o);
    return o;
  });
  GameObject& parent = engine.activeScene().CreateObject("sea");
  GameObject* net = engine.Instantiate("Prefabs/net", &parent);
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->parent(), &parent);
  EXPECT_NE(parent.Find("net/ring"), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(engine.Instantiate("Prefabs/none"), nullptr);
}

}  // namespace

namespace component_types_test {

struct Shape : Component {};
struct Circle : Shape {};
struct Square final : Shape {};
// An interface a component may carry beside its component base.
struct Named {
  virtual ~Named() = default;
  virtual std::string Label() const = 0;
};
struct Badge : Component, Named {
  std::string Label() const override { return "badge"; }
};
struct Deep : Circle, Named {
  std::string Label() const override { return "deep"; }
};

}  // namespace component_types_test

// GetComponent and Component::As answer what dynamic_cast answers, for the first object of a
// type and every later one (the answer is remembered per type), through bases and interfaces.
TEST(SceneFind, ComponentTypeChecksFindBasesInterfacesAndOnlyWhatAnObjectCarries) {
  using namespace component_types_test;
  Engine engine;
  for (int round = 0; round < 3; ++round) {
    GameObject& circle = engine.activeScene().CreateObject("circle");
    GameObject& square = engine.activeScene().CreateObject("square");
    GameObject& badge = engine.activeScene().CreateObject("badge");
    GameObject& deep = engine.activeScene().CreateObject("deep");
    Circle& c = circle.AddComponent<Circle>();
    Square& s = square.AddComponent<Square>();
    Badge& b = badge.AddComponent<Badge>();
    Deep& d = deep.AddComponent<Deep>();

    EXPECT_EQ(circle.GetComponent<Shape>(), &c);
    EXPECT_EQ(circle.GetComponent<Circle>(), &c);
    EXPECT_EQ(circle.GetComponent<Square>(), nullptr);
    EXPECT_EQ(circle.GetComponent<Named>(), nullptr);
    EXPECT_EQ(square.GetComponent<Shape>(), &s);
    EXPECT_EQ(square.GetComponent<Circle>(), nullptr);
    EXPECT_EQ(badge.GetComponent<Shape>(), nullptr);
    ASSERT_NE(badge.GetComponent<Named>(), nullptr);
    EXPECT_EQ(badge.GetComponent<Named>(), static_cast<Named*>(&b));
    EXPECT_EQ(badge.GetComponent<Named>()->Label(), "badge");
    EXPECT_EQ(deep.GetComponent<Shape>(), static_cast<Shape*>(&d));
    EXPECT_EQ(deep.GetComponent<Circle>(), static_cast<Circle*>(&d));
    ASSERT_NE(deep.GetComponent<Named>(), nullptr);
    EXPECT_EQ(deep.GetComponent<Named>()->Label(), "deep");
    EXPECT_EQ(deep.GetComponent<const Deep>(), &d);

    const Component& any = d;
    EXPECT_EQ(any.As<Circle>(), static_cast<const Circle*>(&d));
    EXPECT_EQ(any.As<Square>(), nullptr);
    EXPECT_EQ(static_cast<Component&>(b).As<Badge>(), &b);
  }
  // A component never added to an object is checked all the same.
  Circle loose;
  EXPECT_EQ(static_cast<Component&>(loose).As<Shape>(), &loose);
  EXPECT_EQ(static_cast<Component&>(loose).As<Square>(), nullptr);
}

// Components made over several frames, some destroyed between, update by execution order and then
// by order of creation, whatever frame they were made in.
TEST(SceneLifecycle, UpdatesKeepExecutionOrderThenCreationOrderAcrossFramesAndDestruction) {
  std::vector<std::string> journal;
  Engine engine;
  engine.executionOrder().Set<Early>(-10);
  engine.executionOrder().Set<Late>(10);
  Scene& scene = engine.activeScene();
  scene.CreateObject("l1").AddComponent<Late>(journal, "l1");
  GameObject& doomed = scene.CreateObject("r1");
  doomed.AddComponent<Recorder>(journal, "r1");
  scene.CreateObject("e1").AddComponent<Early>(journal, "e1");
  engine.Step();
  scene.CreateObject("r2").AddComponent<Recorder>(journal, "r2");
  scene.CreateObject("e2").AddComponent<Early>(journal, "e2");
  scene.Destroy(doomed);
  engine.Step();
  scene.CreateObject("l2").AddComponent<Late>(journal, "l2");
  scene.CreateObject("e3").AddComponent<Early>(journal, "e3");
  journal.clear();
  engine.Step();
  std::vector<std::string> updates;
  for (const std::string& entry : journal) {
    if (entry.ends_with(".Update")) updates.push_back(entry);
  }
  EXPECT_EQ(updates, (std::vector<std::string>{"e1.Update", "e2.Update", "e3.Update", "r2.Update", "l1.Update",
                                               "l2.Update"}));
}

// An OnDestroy that destroys another object: that object is flushed in the same end of frame, with
// its own OnDisable and OnDestroy, and nothing of it is updated again.
TEST(SceneLifecycle, AnObjectDestroyedFromOnDestroyGetsItsCallbacksAndLeavesTheFrame) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  struct Chain : Component {
    GameObject* next = nullptr;
    void OnDestroy() override {
      if (next) scene().Destroy(*next);
    }
  };
  Scene& scene = engine.activeScene();
  GameObject& first = scene.CreateObject("first");
  GameObject& second = scene.CreateObject("second");
  GameObject& third = scene.CreateObject("third");
  first.AddComponent<Chain>().next = &second;
  second.AddComponent<Recorder>(journal, "second");
  second.AddComponent<Chain>().next = &third;
  third.AddComponent<Recorder>(journal, "third");
  scene.CreateObject("kept").AddComponent<Recorder>(journal, "kept");
  engine.Step();
  journal.clear();
  scene.Destroy(first);
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"second.Update", "third.Update", "kept.Update", "second.OnDisable",
                                               "second.OnDestroy", "third.OnDisable", "third.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 1u);
  journal.clear();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"kept.Update"}));
}

// Objects destroyed in one frame leave in order of creation, children with their parents, and the
// ones made after them keep updating in their order.
TEST(SceneLifecycle, ManyObjectsDestroyedTogetherLeaveInOrderOfCreation) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  engine.executionOrder().Set<Early>(-10);
  Scene& scene = engine.activeScene();
  std::vector<GameObject*> made;
  for (int i = 0; i < 6; ++i) {
    GameObject& o = scene.CreateObject("o" + std::to_string(i));
    if (i % 2 == 0) {
      o.AddComponent<Recorder>(journal, "o" + std::to_string(i));
    } else {
      o.AddComponent<Early>(journal, "o" + std::to_string(i));
    }
    scene.CreateObject("c" + std::to_string(i), &o).AddComponent<Recorder>(journal, "c" + std::to_string(i));
    made.push_back(&o);
  }
  engine.Step();
  journal.clear();
  scene.Destroy(*made[4]);
  scene.Destroy(*made[1]);
  scene.Destroy(*made[2]);
  engine.Step();
  std::vector<std::string> gone;
  for (const std::string& entry : journal) {
    if (entry.ends_with(".OnDestroy")) gone.push_back(entry);
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"o1.OnDestroy", "c1.OnDestroy", "o2.OnDestroy", "c2.OnDestroy",
                                            "o4.OnDestroy", "c4.OnDestroy"}));
  EXPECT_EQ(scene.objectCount(), 6u);
  EXPECT_EQ(scene.roots().size(), 3u);
  journal.clear();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"o3.Update", "o5.Update", "o0.Update", "c0.Update", "c3.Update",
                                               "c5.Update"}));
}

// Components woken, put to sleep and woken again by other components during one update pass: a
// component after the waker updates in the same frame, one before it from the next frame on, and
// none twice.
TEST(SceneLifecycle, ComponentsWokenDuringTheUpdatePassUpdateOnceFromTheirPlace) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  struct Switch : Component {
    std::vector<std::function<void()>> steps;
    void Update() override {
      for (auto& step : steps) step();
      steps.clear();
    }
  };
  Scene& scene = engine.activeScene();
  GameObject& before = scene.CreateObject("before");
  before.AddComponent<Recorder>(journal, "before");
  auto& waker = scene.CreateObject("waker").AddComponent<Switch>();
  GameObject& holder = scene.CreateObject("holder");
  GameObject& after = scene.CreateObject("after", &holder);
  after.AddComponent<Recorder>(journal, "after");
  auto& toggled = scene.CreateObject("toggled").AddComponent<Recorder>(journal, "toggled");
  engine.Step();
  before.SetActive(false);
  holder.SetActive(false);
  toggled.SetEnabled(false);
  engine.Step();
  journal.clear();
  waker.steps = {[&] { before.SetActive(true); }, [&] { holder.SetActive(true); },
                 [&] { toggled.SetEnabled(true); }, [&] { toggled.SetEnabled(false); },
                 [&] { toggled.SetEnabled(true); }};
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"before.OnEnable", "after.OnEnable", "toggled.OnEnable",
                                               "toggled.OnDisable", "toggled.OnEnable", "after.Update",
                                               "toggled.Update"}));
  journal.clear();
  waker.steps = {[&] { holder.SetActive(false); }, [&] { holder.SetActive(true); }};
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"before.Update", "after.OnDisable", "after.OnEnable", "after.Update",
                                               "toggled.Update"}));
}

// A component put to sleep by an earlier one in the same pass gets no update, and wakes with its
// object in a later frame; one moved under an inactive parent sleeps until moved back.
TEST(SceneLifecycle, ComponentsPutToSleepDuringThePassStopAndWakeWhenActivatedAgain) {
  std::vector<std::string> journal;  // outlives the engine, whose end still calls OnDestroy
  Engine engine;
  struct Sleeper : Component {
    GameObject* target = nullptr;
    void Update() override {
      if (target) target->SetActive(false);
      target = nullptr;
    }
  };
  Scene& scene = engine.activeScene();
  auto& sleeper = scene.CreateObject("sleeper").AddComponent<Sleeper>();
  GameObject& napper = scene.CreateObject("napper");
  napper.AddComponent<Recorder>(journal, "napper");
  GameObject& shelf = scene.CreateObject("shelf");
  shelf.SetActive(false);
  GameObject& moved = scene.CreateObject("moved");
  moved.AddComponent<Recorder>(journal, "moved");
  engine.Step();
  journal.clear();
  sleeper.target = &napper;
  moved.SetParent(&shelf);
  engine.Step();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"moved.OnDisable", "napper.OnDisable"}));
  journal.clear();
  napper.SetActive(true);
  moved.SetParent(nullptr);
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"napper.OnEnable", "moved.OnEnable", "napper.Update", "moved.Update"}));
}
