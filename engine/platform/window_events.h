#pragma once

namespace eng {

// What the window tells the game beyond the named inputs, as a world service. Read during a
// frame: the values are those of the events pumped just before it.
class WindowEvents {
  public:
    bool QuitRequested() const { return quitRequested_; }
    // The mouse is captured for mouse look.
    bool PointerCaptured() const { return pointerCaptured_; }

  private:
    friend class WindowServices;
    bool quitRequested_ = false;
    bool pointerCaptured_ = false;
};

}  // namespace eng
