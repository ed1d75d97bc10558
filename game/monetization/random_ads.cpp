#include "game/monetization/random_ads.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/math/rounding.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/remote_values.h"

namespace game {

void RandomAds::Fields(eng::FieldList& f) {
    f("CountDown", CountDown);
    f("levelTimer", levelTimer).Unit("s");
    f("_timerText", _timerText);
    f("minutes", minutes).Unit("min");
    f("seconds", seconds).Unit("s");
    f("failed", failed);
    f("timer_Text", timer_Text);
    f.Message("TimeManager", this, &RandomAds::TimeManager);
}

void RandomAds::Start() {
    failed = false;
    if (!RemoteValues::Instance) {
        eng::LogError("RandomAds: no RemoteValues; timed advertisements are off");
        SetEnabled(false);
        return;
    }
    levelTimer = RemoteValues::Instance->RandomTime;
    if (levelTimer <= 0) {
        // Each cycle would end before it began and start the next at once, without end.
        eng::LogWarning("RandomAds: the cycle is not positive; timed advertisements are off");
        SetEnabled(false);
        return;
    }
    StartTimer();
    Timer();
}

void RandomAds::StartTimer() {
    // A cycle of 125 s becomes 2 minutes and 5 seconds.
    minutes = levelTimer / 60;
    seconds = levelTimer % 60;
    // The old tick has to stop first, or two ticks would count the same fields down at double
    // speed.
    if (ticking_ != 0) StopSequence(ticking_);
    ticking_ = InvokeRepeating([this] { Timer(); }, 0.0f, 1.0f);
}

void RandomAds::Timer() {
    if (minutes == 0 && seconds == 4 && CountDown) CountDown->SetActive(true);
    eng::LogDebug(eng::FormatTwoDigits(minutes) + ":" + eng::FormatTwoDigits(seconds));
    if (minutes >= 0 && seconds >= 0) {
        if (--seconds < 0) {
            --minutes;
            seconds = 59;
        }
        return;
    }
    eng::LogDebug("Level Failed");
    StopSequence(ticking_);
    ticking_ = 0;
    ShowAd();
}

void RandomAds::ShowAd() {
    if (failed) return;
    failed = true;
    eng::LogDebug("Time over MAte");
    RequestAds();
    failed = false;
    StartTimer();
    Timer();
    if (CountDown) CountDown->SetActive(false);
}

void RandomAds::RequestAds() {
    if (!AdsManager::Instance)
        return eng::LogError("RandomAds: no AdsManager; the timed interstitial is skipped");
    AdsManager::Instance->ShowInterstitial();
}

// Restarts the cycle at full length without requesting an advertisement.
void RandomAds::TimeManager() {
    failed = false;
    StartTimer();
    Timer();
}

}  // namespace game
