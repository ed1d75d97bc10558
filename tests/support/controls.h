#pragma once

#include <gtest/gtest.h>

#include "engine/input/control_settings.h"

namespace test {

// A small set of controls for engine tests (tests/engine/input/fixtures/settings/controls.json):
// move and look axes, fire, aim and jump on screen, reload, throw and back as virtual buttons.
inline eng::ControlSettings ControlsOf(const char* contentRoot) {
    std::vector<eng::ContentError> errors;
    eng::ControlSettings settings = eng::ControlSettings::Load(contentRoot, errors);
    for (const eng::ContentError& e : errors) ADD_FAILURE() << e.ToString();
    return settings;
}
inline eng::ControlSettings FixtureControls() {
    return ControlsOf(FPS_SOURCE_DIR "/tests/engine/input/fixtures");
}

// The game's own controls (content/settings/controls.json), for game tests that drive them.
inline eng::ControlSettings GameControls() {
    return ControlsOf(FPS_SOURCE_DIR "/content");
}

}  // namespace test
