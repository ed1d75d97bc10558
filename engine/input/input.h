#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_set.h"
#include "engine/input/input_source.h"

namespace eng {

class World;

// The input service: the game's two named sets of controls, fed by every source it owns. At the
// top of each frame (FramePhase::Input) the sources publish, and the sets take this frame's values
// and edges; everything the game reads during the frame is that snapshot.
//
//   TouchControls   axes "Horizontal", "Vertical" (smoothed), "Mouse X", "Mouse Y" (raw deltas);
//                   buttons "Fire1", "Aim", "Jump", "Crouch", "Run1", "Run2"
//   VirtualInput    buttons "Reload", "ThrowGrenade", "Melee", and "Back": the system's back
//                   control (Escape on a desktop, the back key on a phone)
//
// The runtime creates it before the world's scenes and destroys it after the world.
class Input {
  public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Registers the service and its frame system.
    void Install(World& world);

    template <class S, class... A>
    S& AddSource(A&&... args) {
        auto source = std::make_unique<S>(std::forward<A>(args)...);
        S& s = *source;
        sources_.push_back(std::move(source));
        return s;
    }
    void RemoveSource(const InputSource& source);

    InputSet& TouchControls() { return touchControls_; }
    const InputSet& TouchControls() const { return touchControls_; }
    InputSet& VirtualInput() { return virtualInput_; }
    const InputSet& VirtualInput() const { return virtualInput_; }

    // One frame of input; the frame system calls it with the frame's real (unscaled) delta, so
    // the sticks still ease while the game is paused.
    void Publish(float deltaSeconds);

  private:
    void ReportUnrouted();

    InputSet touchControls_{"TouchControls"};
    InputSet virtualInput_{"VirtualInput"};
    std::vector<std::unique_ptr<InputSource>> sources_;
    InputSample sample_;
    std::set<std::string, std::less<>> reportedUnrouted_;
};

}  // namespace eng
