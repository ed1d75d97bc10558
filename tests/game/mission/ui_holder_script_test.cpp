/*
 * Checks that each SpawnHeadshot call adds one more copy of the popup below the parent, places it
 * at the origin and leaves the popup itself unmoved.
 */
#include "game/mission/ui_holder_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/probe.h"

namespace {

TEST(UIHolderScript, EachHeadshotIsACopyOfThePopupUnderItsParentAtTheOrigin) {
    eng::World world;
    eng::LogCapture log;  // the dialogs this holder lacks are reported
    eng::SceneObject& popup = world.CreateObject("HeadShotPopup");
    // Popup and parent both stand away from the origin, so a copy that kept the popup's place (3,
    // 4, 5) or took the parent's (100, 50, 0) would fail the distance check below.
    popup.transform().SetPosition({3, 4, 5});
    eng::SceneObject& parent = world.CreateObject("HeadShotParent");
    parent.transform().SetPosition({100, 50, 0});
    auto& ui = world.CreateObject("UIHolder").AddComponent<game::UIHolderScript>();
    ui.HeadShotUI = &popup;
    ui.HeadShotParent = &parent;

    ui.SpawnHeadshot();
    ui.SpawnHeadshot();
    ASSERT_EQ(parent.transform().childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const eng::Transform& copy = *parent.transform().GetChild(i);
        EXPECT_EQ(copy.object().name, "HeadShotPopup");
        EXPECT_NEAR(glm::length(copy.position()), 0.0f, 1e-4f);
    }
    EXPECT_EQ(popup.transform().position(), eng::Vec3(3, 4, 5)) << "the original stays as it was";
}

}  // namespace
