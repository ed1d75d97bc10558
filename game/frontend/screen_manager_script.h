#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The menu's panels in the order the player went through them, and the back button that walks
// them: back closes the top panel and reopens the one below; on the last panel it asks whether
// to leave the game. Panels register themselves (PushScreenInStack) whenever they are shown.
class ScreenManagerScript : public eng::Component {
  public:
    // Panels in the order they were first shown; the back button pops the last.
    std::vector<eng::Ref<eng::SceneObject>> ScreenStack;
    eng::Ref<eng::SceneObject> ExitScreen;  // the exit confirmation; optional
    eng::Ref<eng::Button> BackButton;       // the header's back button; optional
    eng::Ref<eng::Image> BackButtonImage;   // optional
    std::string ExitSprite;                 // on the back button when back would ask to leave
    std::string BackSprite;                 // on the back button when back returns a panel
    eng::Ref<eng::Text> ScreenNameText;     // the header title; optional
    std::string screenname;                 // title of the panel on top
    std::vector<eng::Ref<eng::Button>> ExtraBackButtons;

    void Start() override;
    void Fields(eng::FieldList& f) override;

    void BackButtonOnClick();
    void PopScreen();
    void UpdateUI();

    bool Contains(const eng::SceneObject& panel) const;
    void Push(eng::SceneObject& panel);
};

}  // namespace game
