/*
 * Spawns a net effect per table row, shows it by index, and checks both the state played and that
 * the object outlives 25 frames but not 35.
 */
#include <gtest/gtest.h>

#include "cannon_field.h"
#include "engine/animator.h"
#include "play/net_controller.h"

namespace {

class Nets : public cannon_field::Field {
 public:
  void SetUp() override {
    Field::SetUp();
    LoadField(0);
  }
};

TEST_F(Nets, ShowNetPlaysTheStateOfItsIndexAndTheNetGoesWhenItsAnimationEnds) {
  struct Case {
    int index;
    const char* state;
  };
  // The number is index plus one after a fixed "net0", so 9 gives net010; 14 has its own state,
  // and 15 and -1 give none.
  const Case cases[] = {{0, "net01_explode"},   {8, "net09_explode"},   {9, "net010_explode"},
                        {13, "net014_explode"}, {14, "x2_explode"},     {15, ""},
                        {-1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    engine::GameObject* object = engine.Instantiate(PrefabManager::Instance().netEffect);
    ASSERT_NE(object, nullptr);
    auto* net = object->GetComponent<NetController>();
    ASSERT_TRUE(net->animator);
    net->ShowNet(c.index);
    EXPECT_EQ(net->shownState(), c.state);
    if (*c.state) {
      EXPECT_EQ(net->animator->currentState(), c.state);
    }
    // Taken before stepping, since the raw pointer would dangle once the object is destroyed.
    engine::Ref<engine::GameObject> handle = object->ref();
    engine.StepFrames(25);  // the net's animation lasts half a second
    EXPECT_TRUE(handle);
    engine.StepFrames(10);
    EXPECT_FALSE(handle);
  }
}

}  // namespace
