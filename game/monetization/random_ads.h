#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

// Timed interstitials: when the remote settings switch them on, an interstitial is requested
// every "randomAdsTime" seconds of game time instead of at the placements. The cycle counts down
// once a second on the game clock (so it slows with the pause dialog and slow motion), shows
// CountDown for the last seconds and starts again at once after each request. Starts disabled.
class RandomAds : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> CountDown;  // shown from 00:04 of each cycle
    int levelTimer = 0;                    // s per cycle, from RemoteValues.RandomTime at start
    eng::Ref<eng::Text> _timerText;        // declared; not written
    int minutes = 0;
    int seconds = 0;
    bool failed = false;             // true while a timed advertisement is being requested
    eng::Ref<eng::Text> timer_Text;  // declared; not written

    void Start() override;
    void Fields(eng::FieldList& f) override;

    void StartTimer();
    void Timer();
    void ShowAd();
    void RequestAds();
    void TimeManager();

  private:
    eng::SequenceId ticking_ = 0;
};

}  // namespace game
