/*
 * Plays the part of an ad network with a clock and a seeded random generator. Calls change the
 * slot of a format and unit or put notices in queue_; Poll moves the clock, settles what has come
 * due and then raises the events, so Load and Show never answer from inside the call. Between
 * polls time stands still, as the other methods read the now_ that the last Poll set. A slot goes
 * from None through Loading to Ready, and back to None when its load fails or Show uses it up.
 */
#include "engine/services/local_ad_network.h"

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr const char* kNoFill = "NO_FILL";
constexpr const char* kInvalidUnit = "INVALID_AD_UNIT";
constexpr const char* kNotReady = "AD_NOT_READY";
constexpr const char* kAlreadyShowing = "AD_ALREADY_SHOWING";
constexpr const char* kDisplayError = "DISPLAY_ERROR";
}  // namespace

LocalAdNetwork::LocalAdNetwork(std::string name, AdNetworkSettings settings, std::set<std::string> knownUnits,
                               bool requiresKey)
    : name_(std::move(name)),
      settings_(settings),
      knownUnits_(std::move(knownUnits)),
      requiresKey_(requiresKey),
      rng_(settings.seed) {}

// A start that is already pending keeps its time: with initSeconds at 2, calls at 10 and 11 share
// one answer, in the first Poll at 12 or later.
void LocalAdNetwork::Initialize() {
    if (requiresKey_ && !IsValidSdkKey(key_)) {
        // The flag only keeps the log to one line. The key is checked on each call, so a good key
        // set later still starts the network.
        if (!keyRefused_)
            LogError("Ad network (" + name_ +
                     "): the SDK key is not 86 letters, digits, '-' or '_'; it stays uninitialised");
        keyRefused_ = true;
        return;
    }
    // Asked again once initialised, it answers again at once, as an SDK calls back every asker.
    if (!initDue_) initDue_ = initialised_ ? now_ : now_ + settings_.initSeconds;
}

void LocalAdNetwork::Queue(AdNotice notice, AdFormat format, const std::string& unitId, std::string error) {
    AdEvent e;
    e.notice = notice;
    e.format = format;
    e.unitId = unitId;
    e.errorCode = std::move(error);
    queue_.push_back(std::move(e));
}

void LocalAdNetwork::StartLoad(Slot& slot) {
    slot.state = State::Loading;
    // Counted from the last Poll. Before the first one now_ is 0, so such a load is answered in
    // the first Poll if the clock has already passed loadSeconds.
    slot.due = now_ + settings_.loadSeconds;
}

void LocalAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest&) {
    Slot& slot = slots_[{format, unitId}];
    if (slot.state != State::None) return;  // already loading or loaded: the answer comes once
    StartLoad(slot);
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& unitId) const {
    const auto it = slots_.find({format, unitId});
    return it != slots_.end() && it->second.state == State::Ready;
}

void LocalAdNetwork::Show(AdFormat format, const std::string& unitId) {
    Slot& slot = slots_[{format, unitId}];
    // Refused before the slot is touched, so an advertisement that is ready stays ready for a
    // later Show.
    if (showing_) return Queue(AdNotice::DisplayFailed, format, unitId, kAlreadyShowing);
    if (slot.state != State::Ready) return Queue(AdNotice::DisplayFailed, format, unitId, kNotReady);
    slot.state = State::None;  // an advertisement is shown once
    // The slot is spent by now, so a failed display needs a new Load as well. At a rate of 0.25 a
    // draw of 0.1 fails and 0.6 displays.
    if (rng_.Value() < settings_.displayFailRate)
        return Queue(AdNotice::DisplayFailed, format, unitId, kDisplayError);
    showing_ = FullScreen{format, unitId, now_, false};
    Queue(AdNotice::Displayed, format, unitId);
    Queue(AdNotice::RevenuePaid, format, unitId);
}

void LocalAdNetwork::Release(AdFormat format, const std::string& unitId) {
    slots_.erase({format, unitId});
}

void LocalAdNetwork::CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) {
    Slot& slot = slots_[{format, unitId}];
    // A repeated call changes nothing, not even the position; MoveBanner does that.
    if (slot.created) return;
    slot.created = true;
    slot.position = position;
    StartLoad(slot);
}

void LocalAdNetwork::ShowBanner(AdFormat format, const std::string& unitId) {
    auto it = slots_.find({format, unitId});
    // Remembered while the banner is still loading; VisibleBanners lists it once its slot is
    // Ready.
    if (it != slots_.end() && it->second.created) it->second.visible = true;
}

void LocalAdNetwork::HideBanner(AdFormat format, const std::string& unitId) {
    auto it = slots_.find({format, unitId});
    if (it != slots_.end()) it->second.visible = false;
}

void LocalAdNetwork::MoveBanner(AdFormat format, const std::string& unitId, AdPosition position) {
    auto it = slots_.find({format, unitId});
    if (it != slots_.end() && it->second.created) it->second.position = position;
}

void LocalAdNetwork::DestroyBanner(AdFormat format, const std::string& unitId) {
    slots_.erase({format, unitId});
}

bool LocalAdNetwork::CanClose() const {
    return showing_ && now_ - showing_->shownAt >= settings_.closeAfterSeconds;
}

double LocalAdNetwork::RewardSecondsLeft() const {
    if (!showing_ || showing_->rewardGranted || showing_->format == AdFormat::Interstitial) return 0;
    // With rewardSeconds at 5 and an advertisement shown at 20, a clock of 22 leaves 3.
    const double left = settings_.rewardSeconds - (now_ - showing_->shownAt);
    return left > 0 ? left : 0;
}

void LocalAdNetwork::CloseFullScreen() {
    if (!CanClose()) return;
    // Queued before the reset, which destroys the unit id being copied. If closing is allowed
    // before rewardSeconds have passed, closing early also gives up the reward, since Poll grants
    // it only while showing_ is set.
    Queue(AdNotice::Hidden, showing_->format, showing_->unitId);
    showing_.reset();
}

void LocalAdNetwork::ClickFullScreen() {
    if (showing_) Queue(AdNotice::Clicked, showing_->format, showing_->unitId);
}

std::vector<LocalAdNetwork::VisibleBanner> LocalAdNetwork::VisibleBanners() const {
    std::vector<VisibleBanner> out;
    // The map is sorted, so banners come out by format and then by unit id, whatever order they
    // were created in.
    for (const auto& [key, slot] : slots_)
        if (slot.created && slot.visible && slot.state == State::Ready)
            out.push_back({key.first, slot.position, key.second});
    return out;
}

void LocalAdNetwork::ClickBanner(AdFormat format, const std::string& unitId) {
    Queue(AdNotice::Clicked, format, unitId);
}

void LocalAdNetwork::Answer(const Key& key, Slot& slot) {
    // An unknown unit returns before the draw below and so uses up no random number.
    if (!knownUnits_.contains(key.second)) {
        slot.state = State::None;
        return Queue(AdNotice::LoadFailed, key.first, key.second, kInvalidUnit);
    }
    // At a fill rate of 0.75 a draw of 0.2 fills and 0.8 does not. Going back to None lets a later
    // Load try again.
    if (rng_.Value() >= settings_.fillRate) {
        slot.state = State::None;
        return Queue(AdNotice::LoadFailed, key.first, key.second, kNoFill);
    }
    slot.state = State::Ready;
    Queue(AdNotice::Loaded, key.first, key.second);
}

void LocalAdNetwork::Poll(double realNow) {
    now_ = realNow;
    // Notices of calls made since the last poll go first, in call order; then what came due.
    bool initialisedNow = false;
    if (initDue_ && now_ >= *initDue_) {
        initDue_.reset();
        initialised_ = initialisedNow = true;
    }
    // Answer changes the slot and queue_ but adds or removes no slots, so the loop over the map
    // stays valid.
    for (auto& [key, slot] : slots_)
        if (slot.state == State::Loading && now_ >= slot.due) Answer(key, slot);
    if (showing_ && !showing_->rewardGranted && showing_->format != AdFormat::Interstitial &&
        now_ - showing_->shownAt >= settings_.rewardSeconds) {
        // Keeps later polls from granting the same advertisement again.
        showing_->rewardGranted = true;
        AdEvent e;
        e.notice = AdNotice::Rewarded;
        e.format = showing_->format;
        e.unitId = showing_->unitId;
        e.rewardLabel = "coins";
        e.rewardAmount = 1;
        queue_.push_back(std::move(e));
    }
    // Taken out before any listener runs: a listener that calls Show or CloseFullScreen adds to
    // the emptied queue_, is answered in the next Poll, and does not disturb the loop below.
    std::vector<AdEvent> due;
    due.swap(queue_);
    if (initialisedNow) Initialized.Invoke();
    for (const AdEvent& e : due) Notified.Invoke(e);
}

}  // namespace eng
