/*
 * Writes calls into two parallel lists, the text line and the time of the latest poll, and keeps a
 * set of ready units and a queue of notices. Load and Show only record: readiness and notices come
 * from SetReady and Push. Poll moves the clock on first and then hands out what was queued.
 */
#include "engine/services/scripted_ad_network.h"

namespace eng {

void ScriptedAdNetwork::Note(const std::string& what, AdFormat format, const std::string& unitId) {
    calls.push_back(what + " " + ToString(format) + " " + unitId);
    callTimes.push_back(now_);
}

void ScriptedAdNetwork::Initialize() {
    // Has no format or unit, so it bypasses Note and must itself add to both lists to keep their
    // indexes matching.
    calls.push_back("Initialize");
    callTimes.push_back(now_);
    initPending_ = true;
}

void ScriptedAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest&) {
    Note("Load", format, unitId);
}

bool ScriptedAdNetwork::IsReady(AdFormat format, const std::string& unitId) const {
    return ready_.contains({format, unitId});
}

void ScriptedAdNetwork::Show(AdFormat format, const std::string& unitId) {
    Note("Show", format, unitId);
}

void ScriptedAdNetwork::Release(AdFormat format, const std::string& unitId) {
    Note("Release", format, unitId);
    // A released unit stops being ready until SetReady marks it again.
    ready_.erase({format, unitId});
}

void ScriptedAdNetwork::CreateBanner(AdFormat format, const std::string& unitId, AdPosition) {
    Note("CreateBanner", format, unitId);
}
void ScriptedAdNetwork::ShowBanner(AdFormat format, const std::string& unitId) {
    Note("ShowBanner", format, unitId);
}
void ScriptedAdNetwork::HideBanner(AdFormat format, const std::string& unitId) {
    Note("HideBanner", format, unitId);
}
void ScriptedAdNetwork::MoveBanner(AdFormat format, const std::string& unitId, AdPosition) {
    Note("MoveBanner", format, unitId);
}
void ScriptedAdNetwork::DestroyBanner(AdFormat format, const std::string& unitId) {
    Note("DestroyBanner", format, unitId);
}

void ScriptedAdNetwork::SetReady(AdFormat format, const std::string& unitId, bool ready) {
    if (ready)
        ready_.insert({format, unitId});
    else
        ready_.erase({format, unitId});
}

void ScriptedAdNetwork::Push(AdNotice notice, AdFormat format, const std::string& unitId,
                             std::string errorCode) {
    AdEvent e;
    e.notice = notice;
    e.format = format;
    e.unitId = unitId;
    e.errorCode = std::move(errorCode);
    // Only this notice carries a reward, a fixed 1 "coins"; the others keep the event's default
    // reward fields.
    if (notice == AdNotice::Rewarded) {
        e.rewardLabel = "coins";
        e.rewardAmount = 1;
    }
    pending_.push_back(std::move(e));
}

// A plain prefix match: "Show" also counts "ShowBanner" lines, while "Show " with the space does
// not.
int ScriptedAdNetwork::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void ScriptedAdNetwork::Poll(double realNow) {
    now_ = realNow;
    std::vector<AdEvent> due;
    // Emptying the queue first means a notice pushed by a listener waits for the next poll and
    // can't disturb the loop below.
    due.swap(pending_);
    if (initPending_) {
        // Cleared before the event, so an Initialize called by a listener is announced at the next
        // poll.
        initPending_ = false;
        Initialized.Invoke();
    }
    for (const AdEvent& e : due) Notified.Invoke(e);
}

}  // namespace eng
