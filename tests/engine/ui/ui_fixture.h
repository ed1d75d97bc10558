#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_screen.h"
#include "tests/support/probe.h"

namespace test {

// A canvas on a 1280x720 screen and helpers to place widgets on it by their rectangle in canvas
// units from the bottom-left corner.
struct UiFixture {
    eng::UiScreen screen;
    eng::World world;
    eng::SceneObject& canvasObject = world.CreateObject("Canvas");
    eng::Canvas& canvas = canvasObject.AddComponent<eng::Canvas>();

    UiFixture() { screen.Install(world); }

    eng::SceneObject& Place(const std::string& name, eng::Vec2 min, eng::Vec2 size,
                            eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = world.CreateObject(name);
        o.transform().SetParent(&(parent != nullptr ? *parent : canvasObject).transform());
        auto& r = o.AddComponent<eng::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = eng::Vec2(0.0f);
        r.anchoredPosition = min;
        r.sizeDelta = size;
        return o;
    }

    // An image with a button on it, as content builds one; clicks are written to the journal.
    struct Clicks : eng::Component {
        std::vector<std::string>* journal = nullptr;
        void Clicked() { journal->push_back(object().name); }
    };
    std::vector<std::string> clicks;

    eng::Button& PlaceButton(const std::string& name, eng::Vec2 min, eng::Vec2 size,
                             eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = Place(name, min, size, parent);
        o.AddComponent<eng::Image>();
        auto& button = o.AddComponent<eng::Button>();
        auto& recorder = o.AddComponent<Clicks>();
        recorder.journal = &clicks;
        button.onClick.Add(&recorder, &Clicks::Clicked);
        return button;
    }
};

}  // namespace test
