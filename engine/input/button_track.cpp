/*
 * Presses and releases that repeat the newest queued state are dropped, so each queued entry is a
 * real change.
 */
#include "engine/input/button_track.h"

namespace eng {

void ButtonTrack::Press() {
    if (!Latest()) queued_.push_back(true);
}

void ButtonTrack::Release() {
    if (Latest()) queued_.push_back(false);
}

bool ButtonTrack::Next() {
    if (!queued_.empty()) {
        published_ = queued_.front();
        queued_.pop_front();
    }
    return published_;
}

}  // namespace eng
