#pragma once

#include <memory>
#include <string>

#include "engine/content/scenes.h"
#include "engine/core/log.h"
#include "engine/render/line.h"
#include "engine/runtime/runtime.h"
#include "game/mission/ui_holder_script.h"
#include "game/player/raycastfire.h"
#include "game/registry.h"
#include "tests/engine/physics/physics_scene.h"

namespace test {

// A shooting range: the look camera at the origin facing +Z with hit resolution on it, a tracer
// template and one impact template per surface, the project's layer names, and a headshot banner.
struct ShotRange : PhysicsScene {
    eng::LogCapture log;
    eng::Scenes scenes{world, FPS_SOURCE_DIR "/content"};
    eng::SceneObject& muzzle = world.CreateObject("Muzzle");
    eng::SceneObject& headshotParent = world.CreateObject("HeadShotParent");
    game::raycastfire* firer = nullptr;

    ShotRange() {
        // Copies are made by type name.
        eng::RegisterEngineComponents(eng::ComponentRegistry::Global());
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        auto& ui = world.CreateObject("UIHolder").AddComponent<game::UIHolderScript>();
        ui.HeadShotUI = &Template("HeadShotPopup");
        ui.HeadShotParent = &headshotParent;
        muzzle.transform().SetPosition({0.3f, -0.2f, 0.5f});
        firer = &world.CreateObject("LookCamera").AddComponent<game::raycastfire>();
        firer->inaccuracy = 0;
        firer->currentmuzzle = &muzzle.transform();
        eng::SceneObject& line = Template("Tracer");
        line.AddComponent<eng::Line>();
        firer->lineprefab = &line;
        firer->impactnormal = &Template("impactnormal");
        firer->impactconcrete = &Template("impactconcrete");
        firer->impactwood = &Template("impactwood");
        firer->impactblood = &Template("impactblood");
        firer->impactwater = &Template("impactwater");
        firer->impactmetal = &Template("impactmetal");
        firer->impactglass = &Template("impactglass");
        firer->impactnodecal = &Template("impactnodecal");
    }

    // Templates sit in the world's template scene, never alive, as the loader keeps them.
    eng::SceneObject& Template(const std::string& name) {
        return world.CreateObject(name, &world.templateScene());
    }

    // A 1 m box straight ahead at 5 m, with a free body so pushes show.
    eng::SceneObject& Target(const std::string& tag, int layer = 0, bool body = true) {
        return Make("Target", {0, 0, 5}, [&](eng::SceneObject& o) {
            o.tag = tag;
            o.layer = layer;
            o.AddComponent<eng::BoxCollider>();
            if (body) o.AddComponent<eng::RigidBody>().useGravity = false;
        });
    }

    int Tracers() const {
        int n = 0;
        for (eng::Line* line : world.FindObjectsOfType<eng::Line>())
            if (line->object().name == "Tracer" && line->object().activeInHierarchy()) ++n;
        return n;
    }
};

}  // namespace test
