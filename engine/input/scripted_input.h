#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/input/button_track.h"
#include "engine/input/input_source.h"

namespace eng {

// Input from code: tests and the autoplay bot drive the named controls exactly as a player's
// fingers would, never the game's internals. Changes made between two frames are played back one
// per frame, so Tap gives a press on the next frame and a release on the one after.
class ScriptedInput : public InputSource {
  public:
    void Hold(std::string_view button);
    void Release(std::string_view button);
    void Tap(std::string_view button);
    // Kept until set again; 0 lets go.
    void SetAxis(std::string_view axis, float value);

    void Publish(InputSample& sample) override;

  private:
    ButtonTrack& Track(std::string_view button);

    std::map<std::string, ButtonTrack, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace eng
