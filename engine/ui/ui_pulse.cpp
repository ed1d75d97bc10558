#include "engine/ui/ui_pulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/field_types.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/core/problems.h"

namespace eng {

void UiPulse::Fields(FieldList& f) {
    f("amount", amount);
    f("period", period);
}

void UiPulse::Validate(std::vector<std::string>& problems) const {
    if (!(amount >= 0.0f)) problems.push_back("amount: expected 0 or more, found " + NumberText(amount));
    if (!(period > 0.0f)) problems.push_back("period: expected more than 0 s, found " + NumberText(period));
}

void UiPulse::Update() {
    if (!(period > 0.0f) || !(amount >= 0.0f)) return;
    phase_ = std::fmod(phase_ + world().clock().unscaledDeltaTime(), period);
    const float swing = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase_ / period);
    transform().localScale = Vec3(1.0f + amount * swing);
}

}  // namespace eng
