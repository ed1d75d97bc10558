#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/live_list.h"
#include "engine/core/world.h"

namespace {

// A kind kept on a live list, as the engine's cameras are.
class Listed : public eng::Component {
  public:
    ~Listed() override { eng::LiveList<Listed>::Remove(*this); }
    void OnEnable() override { eng::LiveList<Listed>::Add(*this); }
    void OnDisable() override { eng::LiveList<Listed>::Remove(*this); }
};

// The list must always answer what a walk over every object answers, in the same order.
void ExpectSameAsWalk(const eng::World& world, const char* after) {
    EXPECT_EQ(eng::LiveList<Listed>::In(world), world.FindObjectsOfType<Listed>()) << after;
}

TEST(LiveList, AnswersWhatTheWalkAnswersThroughEveryChange) {
    eng::World world;
    eng::Scene& level = world.CreateScene("Level");
    world.ActivateScene(level);
    // Listed in an order unlike the hierarchy's: later roots and deep children first.
    eng::SceneObject& keep = world.CreateObject("Keep");
    keep.AddComponent<Listed>();
    eng::SceneObject& a = world.CreateObject("A", &level);
    eng::SceneObject& b = world.CreateObject("B", &level);
    eng::SceneObject& b1 = world.CreateObject("B1");
    b1.transform().SetParent(&b.transform());
    eng::SceneObject& b2 = world.CreateObject("B2");
    b2.transform().SetParent(&b.transform());
    eng::SceneObject& b11 = world.CreateObject("B11");
    b11.transform().SetParent(&b1.transform());
    b2.AddComponent<Listed>();
    b11.AddComponent<Listed>();
    b.AddComponent<Listed>();
    Listed& onA = a.AddComponent<Listed>();
    a.AddComponent<Listed>();
    ExpectSameAsWalk(world, "built");

    b1.SetActive(false);
    ExpectSameAsWalk(world, "a parent switched off");
    b1.SetActive(true);
    ExpectSameAsWalk(world, "and on again");
    onA.SetEnabled(false);
    ExpectSameAsWalk(world, "a component disabled");
    b2.transform().SetParent(&a.transform());
    ExpectSameAsWalk(world, "moved under an earlier root");
    keep.KeepAcrossScenes();
    world.DestroyNow(&b11);
    ExpectSameAsWalk(world, "one destroyed, one kept across scenes");
    world.UnloadScene(level);
    ExpectSameAsWalk(world, "the level unloaded");
    EXPECT_EQ(eng::LiveList<Listed>::In(world).size(), 1u);
}

TEST(LiveList, KeepsEachWorldToItself) {
    auto first = std::make_unique<eng::World>();
    eng::World second;
    first->CreateObject("One").AddComponent<Listed>();
    Listed& two = second.CreateObject("Two").AddComponent<Listed>();
    EXPECT_EQ(eng::LiveList<Listed>::In(second), std::vector<Listed*>{&two});
    first.reset();  // teardown runs no hooks: the destructor must take it off the list
    EXPECT_EQ(eng::LiveList<Listed>::In(second), std::vector<Listed*>{&two});
}

}  // namespace
