/*
 * Advances a phase on unscaled time and overwrites the object's scale on all three axes.
 */
#include "engine/ui/ui_pulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/field_types.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {

void UiPulse::Fields(FieldList& f) {
    f("amount", amount).Min(0);
    f("period", period).Min(0, eng::exclusive).Unit("s");
}

void UiPulse::Update() {
    if (!(period > 0.0f) || !(amount >= 0.0f)) return;  // a stray value was reported at load
    phase_ = std::fmod(phase_ + world().clock().unscaledDeltaTime(), period);
    // Starts at 0 and peaks halfway: with the default 1.2 s period, 0.6 s gives 1, a scale of
    // 1.08.
    const float swing = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase_ / period);
    transform().localScale = Vec3(1.0f + amount * swing);
}

}  // namespace eng
