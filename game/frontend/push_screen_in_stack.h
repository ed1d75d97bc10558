#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class ScreenManagerScript;

// On every menu panel: each time the panel is shown it takes its place on the screen stack (once;
// a panel shown again keeps its old position), gives the header its title and brings its
// companion objects with it.
class PushScreenInStack : public eng::Component {
  public:
    eng::Ref<ScreenManagerScript> screenManagerScript;        // found in the loaded scenes at creation
    std::string Name;                                         // the panel's title
    std::vector<eng::Ref<eng::SceneObject>> ObjectsToEnable;  // shown with the panel; may be empty

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void ScreenAssetsToggle(bool value);
};

}  // namespace game
