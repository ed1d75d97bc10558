#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/control_settings.h"
#include "engine/input/input_set.h"
#include "engine/input/input_source.h"

namespace eng {

class World;

// The input service: the game's two named sets of controls, fed by every source it owns. At the
// top of each frame (FramePhase::Input) the sources publish, and the sets take this frame's values
// and edges; everything the game reads during the frame is that snapshot.
//
//   TouchControls   the controls of the touch-controls package: sticks, look, on-screen buttons
//   VirtualInput    buttons of the virtual-input package
//
// Which axes and buttons each set has comes from the game's controls file (ControlSettings); the
// window binds its keyboard, mouse and touch layout from the same settings. The runtime creates
// it before the world's scenes and destroys it after the world.
class Input {
  public:
    Input() = default;
    explicit Input(ControlSettings settings) { Configure(std::move(settings)); }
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

    // The sets become exactly the settings' axes and buttons.
    void Configure(ControlSettings settings);
    const ControlSettings& settings() const { return settings_; }

    InputSet& TouchControls() { return touchControls_; }
    const InputSet& TouchControls() const { return touchControls_; }
    InputSet& VirtualInput() { return virtualInput_; }
    const InputSet& VirtualInput() const { return virtualInput_; }

    // One frame of input; the frame system calls it with the frame's real (unscaled) delta, so
    // the sticks still ease while the game is paused.
    void Publish(float deltaSeconds);

  private:
    void ReportUnrouted();

    ControlSettings settings_;
    InputSet touchControls_{"TouchControls"};
    InputSet virtualInput_{"VirtualInput"};
    std::vector<std::unique_ptr<InputSource>> sources_;
    InputSample sample_;
    std::set<std::string, std::less<>> reportedUnrouted_;
};

}  // namespace eng
