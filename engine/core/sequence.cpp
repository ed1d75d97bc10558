/*
 * Builds the waits a sequence can co_await, pairing a kind with its seconds or predicate; the
 * scheduler works out the deadline after the sequence suspends.
 */
#include "engine/core/sequence.h"

namespace eng {

WaitAwaiter Wait(float seconds) {
    return {WaitCondition{WaitCondition::Kind::ScaledTime, seconds, {}}};
}

WaitAwaiter WaitRealtime(float seconds) {
    return {WaitCondition{WaitCondition::Kind::RealTime, seconds, {}}};
}

WaitAwaiter NextFrame() {
    return {WaitCondition{WaitCondition::Kind::NextFrame, 0, {}}};
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitCondition{WaitCondition::Kind::Predicate, 0, std::move(predicate)}};
}

}  // namespace eng
