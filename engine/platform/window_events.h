#pragma once

namespace eng {

// What the window tells the game beyond the named inputs, as a world service. Read during a
// frame: the values are those of the events pumped just before it.
class WindowEvents {
  public:
    // Escape went down since the last frame (the desktop's pause key; it also frees the pointer).
    bool PausePressed() const { return pausePressed_; }
    bool QuitRequested() const { return quitRequested_; }
    // The mouse is captured for mouse look.
    bool PointerCaptured() const { return pointerCaptured_; }

  private:
    friend class WindowServices;
    bool pausePressed_ = false;
    bool quitRequested_ = false;
    bool pointerCaptured_ = false;
};

}  // namespace eng
