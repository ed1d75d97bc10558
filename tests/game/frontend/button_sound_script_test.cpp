#include "game/frontend/button_sound_script.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/game/session/sound_fixture.h"

namespace {

struct ButtonSoundScript : test::SoundFixture {
    // Set up as content is: fields first, then the object comes alive.
    eng::SceneObject& AddButton(const std::string& clip, bool withButton = true) {
        eng::SceneObject& o = world.CreateObject("Button");
        // Kept inactive until clip is set, so the script first becomes enabled with its final
        // fields.
        o.SetActive(false);
        if (withButton) o.AddComponent<eng::Button>();
        o.AddComponent<game::ButtonSoundScript>().clip = clip;
        o.SetActive(true);
        return o;
    }
};

TEST_F(ButtonSoundScript, APressPlaysTheSharedClickOrCutsInWithTheButtonsOwnClip) {
    struct Case {
        const char* clip;
        const char* heard;
    } cases[] = {{"", "click"}, {"own", "own"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        // A sound already on the effects channel holds one voice. If the click replaces it, the
        // count stays the same; if it were layered, the count would rise by one.
        sound->PlaySoundOnce("death");
        const int voices = mixer.voiceCount();
        AddButton(c.clip).GetComponent<eng::Button>()->Click();
        EXPECT_EQ(effects().clip(), c.heard);
        EXPECT_TRUE(effects().isPlaying());
        EXPECT_EQ(mixer.voiceCount(), voices) << "whatever the effects channel played is cut off";
    }
}

TEST_F(ButtonSoundScript, EnablingAgainAndAgainKeepsOneListenerOnTheButton) {
    eng::SceneObject& o = AddButton("own");
    eng::Button& button = *o.GetComponent<eng::Button>();
    for (int i = 0; i < 5; ++i) {
        o.SetActive(false);
        EXPECT_EQ(button.onClick.Count(), 0);
        o.SetActive(true);
    }
    EXPECT_EQ(button.onClick.Count(), 1);

    // The clip changed while enabled: disabling still removes the listener that was added.
    o.GetComponent<game::ButtonSoundScript>()->clip.clear();
    // Removal must not depend on the current clip, which is now empty although the listener was
    // added with "own".
    o.SetActive(false);
    EXPECT_EQ(button.onClick.Count(), 0);
}

TEST_F(ButtonSoundScript, WithoutAButtonItDoesNothing) {
    eng::SceneObject& o = AddButton("", false);
    EXPECT_FALSE(o.GetComponent<game::ButtonSoundScript>()->button);
    // Nothing is compared here; the point is that disabling and enabling run through without a
    // button.
    o.SetActive(false);
    o.SetActive(true);
}

}  // namespace
