#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

// The timed mode's countdown: shows the time left and completes the run when it reaches zero.
class TDMTimeHandlerScript : public eng::Component {
  public:
    eng::Ref<eng::Text> timerText;  // without it the countdown never starts
    float time = 600;               // s left
    bool timesUp = false;           // set once, when the time has run out

    void Start() override { StartCoundownTimer(); }
    void Fields(eng::FieldList& f) override;

    void StartCoundownTimer();
    void UpdateTimer();

    // "mm:ss" with both parts floored, so the display never reads a seconds value of 60.
    static std::string TimeText(float secondsLeft);

  private:
    double lastUpdate_ = 0;  // scaled clock time of the previous UpdateTimer
};

}  // namespace game
