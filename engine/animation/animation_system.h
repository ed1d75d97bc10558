#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class World;

// Animators pick their states before clip players advance, so a state entered this frame has
// its clip posed in the same frame.
enum class AnimationStage { Parameters, Clips, Count };

// What the animation system advances: registered while enabled and active. Without a system on
// the world, the component says so once and advances itself in Update instead.
class AnimatedComponent : public Component {
  public:
    AnimationStage stage() const { return stage_; }
    // One animation phase's worth of scaled time.
    virtual void Advance(float deltaTime) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  protected:
    explicit AnimatedComponent(AnimationStage stage) : stage_(stage) {}

  private:
    AnimationStage stage_;
    class AnimationSystem* system_ = nullptr;
    bool selfAdvancing_ = false;
};

// Advances every animated component once a frame in FramePhase::Animation on scaled time. It
// must outlive the world it is installed on (the phase function holds it); it keeps weak handles
// only, so components that die without hooks (world teardown) are simply skipped.
class AnimationSystem {
  public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Registers the service and its frame phase; a second call for the same world does nothing.
    void Install(World& world);

    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    void Advance(World& world, float deltaTime);

  private:
    std::vector<Ref<AnimatedComponent>> stages_[static_cast<int>(AnimationStage::Count)];
    World* installedOn_ = nullptr;
};

}  // namespace eng
