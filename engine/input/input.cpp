#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

void Input::Configure(ControlSettings settings) {
    settings_ = std::move(settings);
    auto fill = [](InputSet& set, const ControlSettings::Set& from) {
        set.Clear();
        for (const ControlSettings::Axis& a : from.axes) set.AddAxis(a.name, a.tuning);
        for (const std::string& b : from.buttons) set.AddButton(b);
    };
    fill(touchControls_, settings_.touchControls);
    fill(virtualInput_, settings_.virtualInput);
}

void Input::Install(World& world) {
    world.SetService<Input>(this);
    // The system captures this, so the Input must stay alive, at the same address, for as long as
    // the world runs frames.
    world.AddSystem(FramePhase::Input, [this](World& w) { Publish(w.clock().unscaledDeltaTime()); });
}

void Input::RemoveSource(const InputSource& source) {
    // Matched by address. Erasing destroys the source, so the reference from AddSource is dead
    // afterwards.
    std::erase_if(sources_, [&](const std::unique_ptr<InputSource>& s) { return s.get() == &source; });
}

void Input::Publish(float deltaSeconds) {
    sample_.Clear();
    for (auto& source : sources_) source->Publish(sample_);
    ReportUnrouted();
    touchControls_.Advance(sample_, deltaSeconds);
    virtualInput_.Advance(sample_, deltaSeconds);
}

// A binding to a name no set reads is a typo in a mapping: say so once.
void Input::ReportUnrouted() {
    for (const auto& [name, value] : sample_.values()) {
        if (touchControls_.Has(name) || virtualInput_.Has(name)) continue;
        if (reportedUnrouted_.emplace(name).second)
            LogWarning("Input: a source drives '" + name +
                       "', which neither TouchControls nor VirtualInput has");
    }
}

}  // namespace eng
