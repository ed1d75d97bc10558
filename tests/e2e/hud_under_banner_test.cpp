// The banner advertisement at the top of the screen covers nothing of the HUD a player reads or
// presses during play, on a phone's wide screen as on a 4:3 tablet.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_widget.h"
#include "tests/e2e/game_run.h"

namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST(HudUnderBanner, NothingOfTheHudSitsUnderTheBanner) {
    test::GameRun run;
    run.StartMission({.mode = 0, .level = 0});
    for (int i = 0; i < 600 && !run.Shown("AdScreen/Banner"); ++i) run.Frames(1);
    ASSERT_TRUE(run.Shown("AdScreen/Banner")) << "the mission shows the banner";
    const eng::Vec2 sizes[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {1920, 1080}};
    for (const eng::Vec2 size : sizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        run.world().GetService<eng::UiScreen>()->SetSize(size);
        run.Frames(1);
        const eng::Rect banner =
            run.world().Find("AdScreen/Banner")->GetComponent<eng::UiWidget>()->ScreenRect();
        int checked = 0;
        for (const char* root : {"PlayerCanvas", "PlayerRig/PlayerHUD"}) {
            const eng::SceneObject* hud = run.world().Find(root);
            ASSERT_NE(hud, nullptr) << root;
            for (const eng::UiWidget* w : hud->GetComponentsInChildren<eng::UiWidget>()) {
                const eng::SceneObject& o = w->object();
                if (o.GetComponent<eng::Image>() == nullptr && o.GetComponent<eng::Text>() == nullptr)
                    continue;
                const eng::Rect r = w->ScreenRect();
                if (r.size.x * r.size.y > 0.5f * size.x * size.y) continue;  // full-screen flashes
                ++checked;
                EXPECT_FALSE(Overlap(r, banner)) << o.Path() << " sits under the banner";
            }
        }
        EXPECT_GT(checked, 10);
    }
}

}  // namespace
