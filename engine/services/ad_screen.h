#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/service_settings.h"

namespace eng {

class World;
class SceneObject;
class Text;

// Draws what the local ad networks show, as an interface canvas above everything else: a
// full-screen house advertisement with a close control that appears after a few seconds (and,
// for rewarded ones, a countdown to the reward), and the visible banners at their positions.
// While a full-screen advertisement is up the game clock stands still and every press lands on
// the advertisement; the clock's previous scale comes back when it closes. The widgets are made
// the first time something is shown and live in the set that survives scene loads.
class AdScreen {
  public:
    AdScreen(World& world, std::vector<LocalAdNetwork*> networks, HouseAdTexts texts = {});

    // Once a frame, after the networks' Poll.
    void Refresh();

    // Presses, for the buttons (and for tests that play the player).
    void CloseClicked();
    void PosterClicked();

    SceneObject* root() const { return root_.get(); }

  private:
    struct BannerView {
        Ref<SceneObject> object;
    };
    void Build();
    SceneObject& Panel(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                       Vec2 size, const Color& colour, bool button);
    Text& Label(SceneObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize,
                const Color& colour);
    SceneObject& BannerFor(AdFormat format, const std::string& unitId);
    LocalAdNetwork* Showing() const;

    World* world_;
    std::vector<LocalAdNetwork*> networks_;
    HouseAdTexts texts_;
    Ref<SceneObject> root_, fullScreen_, close_;
    Ref<Text> countdown_;
    std::map<std::pair<AdFormat, std::string>, Ref<SceneObject>> banners_;
    std::optional<float> pausedScale_;
};

}  // namespace eng
