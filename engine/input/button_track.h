#pragma once

#include <deque>

namespace eng {

// One button's presses and releases between frames, handed out one change per frame: a tap
// shorter than a frame still reads as a press on one frame and a release on the next.
class ButtonTrack {
  public:
    void Press();
    void Release();
    // The state to publish this frame; advances by at most one queued change.
    bool Next();

  private:
    bool Latest() const { return queued_.empty() ? published_ : queued_.back(); }

    bool published_ = false;
    std::deque<bool> queued_;
};

}  // namespace eng
