#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "engine/services/remote_config.h"

namespace eng {

struct HttpRemoteConfigOptions {
    std::string url;                                 // empty: every fetch ends with the cache or defaults
    double timeoutSeconds = 3;                       // the whole exchange, connection included
    std::size_t maxBytes = 64 * 1024;                // a longer answer is refused
    std::optional<std::filesystem::path> cacheFile;  // the last good answer; none: no cache
    bool waitForAnswer = false;  // Poll blocks until the answer is in or the timeout is up (replayable runs)
};

// The real remote-configuration client: fetches a JSON object over HTTP(S) on a worker thread and
// hands it over in Poll on the main thread. A fresh answer is written to the cache file; no
// answer (down, slow, malformed, too large) falls back to the cache, else to the defaults, with
// one log line saying why. The timeout covers the whole exchange (connection, headers, body): a
// server that trickles bytes is cut off at it, and Poll gives up waiting at it whatever the worker
// is doing. The address is account data and never logged.
class HttpRemoteConfig : public RemoteConfig {
  public:
    explicit HttpRemoteConfig(HttpRemoteConfigOptions options);
    ~HttpRemoteConfig() override;

    void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) override;
    void Poll() override;

  private:
    struct Answer {
        std::optional<nlohmann::json> values;
        std::string failure;  // why there are none, for the log
    };
    using Clock = std::chrono::steady_clock;
    Answer Fetch(Clock::time_point deadline) const;
    void Conclude(Answer answer);

    HttpRemoteConfigOptions options_;
    std::future<Answer> pending_;
    Clock::time_point deadline_;
    bool concluded_ = false;  // the answer (or the giving up on it) was delivered
};

}  // namespace eng
