/*
 * Joins animated components to a system on their world that advances them in the Animation phase.
 * Enabling a component looks up the service and enters the list for its stage, disabling takes it
 * out, and Advance walks the lists in stage order. The system has to be installed before
 * components are enabled, or they fall back to advancing from Update.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

void AnimatedComponent::OnEnable() {
    system_ = world().GetService<AnimationSystem>();
    if (system_ != nullptr) {
        system_->Add(*this);
        return;
    }
    if (!selfAdvancing_)
        LogWarning(std::string(TypeName()) + " on '" + object().Path() +
                   "': no AnimationSystem on the world; advancing in Update");
    selfAdvancing_ = true;
}

void AnimatedComponent::OnDisable() {
    if (system_ != nullptr) system_->Remove(*this);
    system_ = nullptr;
}

void AnimatedComponent::Update() {
    if (system_ == nullptr) Advance(world().clock().deltaTime());
}

void AnimationSystem::Install(World& world) {
    if (installedOn_ == &world) return;
    installedOn_ = &world;
    world.SetService<AnimationSystem>(this);
    world.AddSystem(FramePhase::Animation, [this](World& w) { Advance(w, w.clock().deltaTime()); });
}

void AnimationSystem::Add(AnimatedComponent& component) {
    auto& list = stages_[static_cast<int>(component.stage())];
    if (std::find(list.begin(), list.end(), &component) == list.end()) list.emplace_back(&component);
}

void AnimationSystem::Remove(AnimatedComponent& component) {
    // Emptied rather than erased: Remove may run from inside Advance.
    for (auto& list : stages_)
        for (Ref<AnimatedComponent>& r : list)
            if (r == &component) r.Reset();
}

void AnimationSystem::Advance(World& world, float deltaTime) {
    for (auto& list : stages_) {
        // Walked by index with the size read anew at each step, since an Advance may enable
        // another component and grow the list, which would invalidate iterators.
        for (size_t i = 0; i < list.size(); ++i) {
            AnimatedComponent* c = list[i].get();
            if (c != nullptr) world.Guard(*c, "Advance", [&] { c->Advance(deltaTime); });
        }
        // Emptied handles are dropped after the walk, when no index into the list is in use.
        std::erase_if(list, [](const Ref<AnimatedComponent>& r) { return !r; });
    }
}

}  // namespace eng
