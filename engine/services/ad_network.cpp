/*
 * Gives ad formats and notices readable names and joins them into a one-line description of an
 * event.
 */
#include "engine/services/ad_network.h"

#include <sstream>

namespace eng {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::SquareBanner:
            return "square banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
    }
    // The switch has no default, so compilers that check enum switches can point out an enumerator
    // added without a name. This line answers values outside the enumeration.
    return "unknown";
}

const char* ToString(AdNotice notice) {
    switch (notice) {
        case AdNotice::Loaded:
            return "loaded";
        case AdNotice::LoadFailed:
            return "load failed";
        case AdNotice::DisplayFailed:
            return "display failed";
        case AdNotice::Displayed:
            return "displayed";
        case AdNotice::Clicked:
            return "clicked";
        case AdNotice::Hidden:
            return "hidden";
        case AdNotice::Rewarded:
            return "rewarded";
        case AdNotice::RevenuePaid:
            return "revenue paid";
    }
    return "unknown";
}

std::string AdEvent::Describe() const {
    std::ostringstream s;
    s << ToString(format) << ' ' << ToString(notice);
    // The code appears only when there is one, as in "interstitial load failed (NO_FILL)"; a plain
    // notice reads "banner loaded".
    if (!errorCode.empty()) s << " (" << errorCode << ')';
    return s.str();
}

}  // namespace eng
