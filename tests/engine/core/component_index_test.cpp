#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace {

class Listed : public eng::Component {};
class Derived : public Listed {};
class Other : public eng::Component {};

// What a walk over every object answers, in hierarchy order: the lists must give the same.
template <class T>
std::vector<T*> Walk(const eng::World& world, bool includeInactive) {
    std::vector<T*> out;
    world.ForEachObject(includeInactive, [&](eng::SceneObject& o) {
        for (T* t : o.GetComponents<T>())
            if (includeInactive || t->enabled()) out.push_back(t);
    });
    return out;
}

template <class T>
void ExpectSameAsWalk(const eng::World& world, const char* after) {
    for (bool includeInactive : {false, true}) {
        const std::vector<T*> walked = Walk<T>(world, includeInactive);
        EXPECT_EQ(world.FindObjectsOfType<T>(includeInactive), walked) << after << " " << includeInactive;
        std::vector<T*> listed = world.ObjectsOfType<T>(includeInactive);
        std::vector<T*> sortedWalk = walked;
        std::sort(listed.begin(), listed.end());
        std::sort(sortedWalk.begin(), sortedWalk.end());
        EXPECT_EQ(listed, sortedWalk) << after << " " << includeInactive;
    }
}

void ExpectAllSameAsWalk(const eng::World& world, const char* after) {
    ExpectSameAsWalk<Listed>(world, after);
    ExpectSameAsWalk<Derived>(world, after);
    ExpectSameAsWalk<eng::Component>(world, after);
}

TEST(ComponentIndex, AnswersWhatTheWalkAnswersThroughEveryChange) {
    eng::World world;
    eng::Scene& level = world.CreateScene("Level");
    world.ActivateScene(level);
    ExpectSameAsWalk<Listed>(world, "empty");  // the list exists before anything joins
    // Added in an order unlike the hierarchy's: later roots and deep children first.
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
    b2.AddComponent<Derived>();
    b11.AddComponent<Listed>();
    b.AddComponent<Other>();
    b.AddComponent<Listed>();
    Listed& onA = a.AddComponent<Listed>();
    Derived& second = a.AddComponent<Derived>();
    eng::SceneObject& pattern = world.CreateObject("Pattern", &world.templateScene());
    pattern.AddComponent<Listed>();
    eng::Scene& loading = world.CreateScene("Loading");
    world.CreateObject("NotYet", &loading).AddComponent<Derived>();
    ExpectAllSameAsWalk(world, "built");

    b1.SetActive(false);
    ExpectAllSameAsWalk(world, "a parent switched off");
    b1.SetActive(true);
    ExpectAllSameAsWalk(world, "and on again");
    onA.SetEnabled(false);
    ExpectAllSameAsWalk(world, "a component disabled");
    b2.transform().SetParent(&a.transform());
    ExpectAllSameAsWalk(world, "moved under an earlier root");
    keep.KeepAcrossScenes();
    world.DestroyNow(&b11);
    ExpectAllSameAsWalk(world, "one destroyed, one kept across scenes");
    world.DestroyNow(&second);
    ExpectAllSameAsWalk(world, "one component destroyed");
    world.Destroy(&b);
    ExpectAllSameAsWalk(world, "one marked for the end of the frame");
    world.Step(1.0 / 60.0);
    ExpectAllSameAsWalk(world, "and gone");
    world.ActivateScene(loading);
    ExpectAllSameAsWalk(world, "a load finished");
    world.UnloadScene(level);
    ExpectAllSameAsWalk(world, "the level unloaded");
    EXPECT_EQ(world.ObjectsOfType<Listed>().size(), 2u);  // the kept one and the loaded one
}

TEST(ComponentIndex, GivesTheOrderComponentsJoinedIn) {
    eng::World world;
    eng::SceneObject& late = world.CreateObject("Late");
    eng::SceneObject& early = world.CreateObject("Early");
    Listed& first = late.AddComponent<Listed>();
    Listed& second = early.AddComponent<Listed>();
    // Asked for after both joined: the list is built from what exists, in the same order.
    EXPECT_EQ(world.ObjectsOfType<Listed>(), (std::vector<Listed*>{&first, &second}));
    Listed& third = late.AddComponent<Listed>();
    EXPECT_EQ(world.ObjectsOfType<Listed>(), (std::vector<Listed*>{&first, &second, &third}));
    EXPECT_EQ(world.FindObjectsOfType<Listed>(), (std::vector<Listed*>{&first, &third, &second}));
}

TEST(ComponentIndex, KeepsEachWorldToItself) {
    auto first = std::make_unique<eng::World>();
    eng::World second;
    first->CreateObject("One").AddComponent<Listed>();
    EXPECT_EQ(first->ObjectsOfType<Listed>().size(), 1u);
    Listed& two = second.CreateObject("Two").AddComponent<Listed>();
    EXPECT_EQ(second.ObjectsOfType<Listed>(), std::vector<Listed*>{&two});
    first.reset();
    EXPECT_EQ(second.ObjectsOfType<Listed>(), std::vector<Listed*>{&two});
}

}  // namespace
