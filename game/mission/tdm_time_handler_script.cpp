#include "game/mission/tdm_time_handler_script.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/rounding.h"
#include "game/mission/game_play_script.h"

namespace game {

namespace {
constexpr float kUpdateEvery = 0.01667f;  // s of scaled time: about once a frame at 60 Hz
}  // namespace

void TDMTimeHandlerScript::Fields(eng::FieldList& f) {
    f("timerText", timerText);
    f("time", time).Unit("s");
    f("timesUp", timesUp);
    f.Message("StartCoundownTimer", this, &TDMTimeHandlerScript::StartCoundownTimer);
    f.Message("UpdateTimer", this, &TDMTimeHandlerScript::UpdateTimer);
}

void TDMTimeHandlerScript::StartCoundownTimer() {
    if (!timerText) return;
    timerText->text = "Time Left: 20:00:000";
    lastUpdate_ = world().clock().time();
    InvokeRepeating([this] { UpdateTimer(); }, 0.0f, kUpdateEvery);
}

void TDMTimeHandlerScript::UpdateTimer() {
    if (!timerText || timesUp) return;
    // What has passed since the last call, not the frame's delta per call: the repeat interval
    // can be shorter than a frame, and the countdown must never run faster than the game clock.
    const double now = world().clock().time();
    time -= static_cast<float>(now - lastUpdate_);
    lastUpdate_ = now;
    if (time <= 0) {
        timesUp = true;
        if (GamePlayScript::I) Run(GamePlayScript::I->MissionComplete());
        return;
    }
    timerText->text = TimeText(time);
}

std::string TDMTimeHandlerScript::TimeText(float secondsLeft) {
    const float minutes = std::floor(secondsLeft / 60.0f);
    const float seconds = std::floor(std::fmod(secondsLeft, 60.0f));
    return eng::FormatTwoDigits(static_cast<int>(minutes)) + ":" +
           eng::FormatTwoDigits(static_cast<int>(seconds));
}

}  // namespace game
