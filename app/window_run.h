#pragma once

#include "app/commands.h"
#include "engine/platform/window_options.h"

namespace app {

// Runs the game in its window until the player quits (or the requested screenshot is written).
// Returns the exit code: 1 when no window can be opened, the scene doesn't load or the screenshot
// can't be written. With play options the bot plays (a demo) or the run is recorded, and the
// exit code is the play run's.
int RunWindow(const GameOptions& options, const eng::WindowOptions& window, const PlayOptions& play = {});

}  // namespace app
