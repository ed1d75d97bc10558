#pragma once

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/registry.h"
#include "tests/support/probe.h"

namespace test {

// A rig with a gun and its slide, on a world with the animation system installed the way the
// runtime does it (the system outlives the world).
struct AnimationFixture : ::testing::Test {
    eng::AnimationSystem system;
    eng::World world;
    eng::SceneObject& rig = world.CreateObject("Rig");
    eng::SceneObject& gun = world.CreateObject("Gun");
    eng::SceneObject& slide = world.CreateObject("Slide");

    AnimationFixture() {
        eng::RegisterAnimationComponents(eng::ComponentRegistry::Global());
        system.Install(world);
        gun.transform().SetParent(&rig.transform());
        slide.transform().SetParent(&gun.transform());
    }

    eng::ClipPlayer& AddPlayer(std::vector<eng::AnimationClip> clips) {
        auto& player = rig.AddComponent<eng::ClipPlayer>();
        player.clips = std::move(clips);
        return player;
    }
};

inline eng::AnimationClip Clip(std::string name, float length, eng::WrapMode wrap = eng::WrapMode::Once,
                               std::vector<eng::ClipTrack> tracks = {}) {
    eng::AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrapMode = wrap;
    c.tracks = std::move(tracks);
    return c;
}

// A track that slides its target along +X from 0 to `to` metres over `seconds`.
inline eng::ClipTrack SlideX(std::string path, float seconds, float to) {
    return {std::move(path),
            {{0.0f, eng::Vec3(0.0f), eng::Vec3(0.0f)}, {seconds, eng::Vec3(to, 0, 0), eng::Vec3(0.0f)}},
            {}};
}

}  // namespace test
