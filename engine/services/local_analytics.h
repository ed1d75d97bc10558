#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "engine/services/analytics.h"

namespace eng {

class RemoteConfig;

struct LocalAnalyticsOptions {
    std::filesystem::path directory;  // created when missing
    std::string uploadUrl;            // empty: events stay on the device
    double uploadEverySeconds = 30;   // real seconds between upload attempts
    std::uintmax_t rotateBytes = 1024 * 1024;
    int keepFiles = 4;  // closed files kept beside the open one; the oldest go first
    double timeoutSeconds = 5;
    const RemoteConfig* remoteValues = nullptr;  // the SDK's remote values come from these settings
};

// The analytics SDK of the local build: every event is a JSON line appended to events.jsonl in
// the data directory. At rotateBytes the file is closed as events-N.jsonl; beyond keepFiles closed
// files the oldest is dropped with one log line, so the disk use stays bounded. Closed files go
// to the upload address one file per POST, oldest first, and are deleted once the server took
// them with a 2xx answer; a failed upload leaves the file for the next attempt. No upload runs
// until the consent check says yes.
class LocalAnalytics : public Analytics {
  public:
    explicit LocalAnalytics(LocalAnalyticsOptions options);
    ~LocalAnalytics() override;

    void Initialize() override;
    void Send(const AnalyticsEvent& event) override;
    void SetUploadConsent(std::function<bool()> consent) override { consent_ = std::move(consent); }
    void Poll(double realNow) override;
    bool RemoteValuesReady() const override;
    std::string GetRemoteValue(std::string_view key, std::string_view defaultValue) const override;

    // Waits for an upload in flight (tests and shutdown).
    void FinishUpload();
    const std::filesystem::path& directory() const { return options_.directory; }

  private:
    std::filesystem::path CurrentFile() const { return options_.directory / "events.jsonl"; }
    std::vector<std::filesystem::path> ClosedFiles() const;  // oldest first
    void CloseCurrentFile();
    // What became of one file's upload: only Taken means a server answered.
    struct UploadOutcome {
        enum Kind { Taken, NothingReadable, Failed } kind = Failed;
        std::string failure;  // Failed: why, in words safe for a log line
    };
    static UploadOutcome Post(const std::string& url, double timeoutSeconds,
                              const std::filesystem::path& file);
    void StartUpload();
    void ConcludeUpload();

    LocalAnalyticsOptions options_;
    std::function<bool()> consent_;
    std::uintmax_t currentBytes_ = 0;
    long nextNumber_ = 1;
    bool writeFailed_ = false;
    bool uploadFailing_ = false;
    double nextUploadAt_ = 0;
    std::optional<std::filesystem::path> uploading_;
    std::future<UploadOutcome> upload_;
};

}  // namespace eng
