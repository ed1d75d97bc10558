#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/services/ad_network.h"

namespace eng {

// An ad network whose every answer a test writes: it records each call as a line ("Load
// interstitial u1"), reports ready what the test marks ready, and delivers pushed notices (and the
// initialised notice after Initialize) at the next Poll.
class ScriptedAdNetwork : public AdNetwork {
  public:
    void SetSdkKey(const std::string& key) override { this->key = key; }
    void Initialize() override;
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request = {}) override;
    bool IsReady(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId) override;
    void Release(AdFormat format, const std::string& unitId) override;
    void CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) override;
    void ShowBanner(AdFormat format, const std::string& unitId) override;
    void HideBanner(AdFormat format, const std::string& unitId) override;
    void MoveBanner(AdFormat format, const std::string& unitId, AdPosition position) override;
    void DestroyBanner(AdFormat format, const std::string& unitId) override;
    bool ShowingFullScreen() const override { return showingFullScreen; }
    void Poll(double realNow) override;

    void SetReady(AdFormat format, const std::string& unitId, bool ready);
    void Push(AdNotice notice, AdFormat format, const std::string& unitId, std::string errorCode = {});
    // Calls recorded since the last Clear whose line starts with `prefix`.
    int Count(const std::string& prefix) const;
    std::vector<std::string> calls;
    std::vector<double> callTimes;  // the real time of the poll before each call
    std::string key;
    bool showingFullScreen = false;  // a test's advertisement covering the game

  private:
    void Note(const std::string& what, AdFormat format, const std::string& unitId);
    std::set<std::pair<AdFormat, std::string>> ready_;
    std::vector<AdEvent> pending_;
    bool initPending_ = false;
    double now_ = 0;
};

}  // namespace eng
