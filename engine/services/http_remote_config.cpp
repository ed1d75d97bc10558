#include "engine/services/http_remote_config.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/cache_load_guard.h"
#include "engine/core/log.h"
#include "engine/services/atomic_file.h"
#include "engine/services/service_settings.h"

namespace eng {

namespace {

// Nothing when the file can't be opened, so Conclude passes over a missing cache without calling
// it damaged.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits the time into whole seconds and microseconds, as the client takes them: 2.5 gives 2 and
// 500000.
void SetTimeouts(httplib::Client& client, double seconds) {
    const auto total =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
    const auto sec = static_cast<time_t>(total.count() / 1000000);
    const auto usec = static_cast<time_t>(total.count() % 1000000);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

constexpr const char* kTooSlow = "the answer took longer than the timeout";

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigOptions options) : options_(std::move(options)) {}

HttpRemoteConfig::~HttpRemoteConfig() {
    // The worker holds no reference to the world; its watchdog ends it at the deadline.
    if (pending_.valid()) pending_.wait();
}

void HttpRemoteConfig::FetchConfigs(const nlohmann::json&, const nlohmann::json&) {
    if (pending_.valid() && !concluded_) return;  // one fetch at a time; the running one answers every asker
    deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(options_.timeoutSeconds));
    concluded_ = false;
    pending_ = std::async(std::launch::async, [this, deadline = deadline_] { return Fetch(deadline); });
}

HttpRemoteConfig::Answer HttpRemoteConfig::Fetch(Clock::time_point deadline) const {
    WebAddress address;
    if (options_.url.empty()) return {std::nullopt, "no address is configured"};
    if (!SplitWebAddress(options_.url, address))
        return {std::nullopt, "the configured address is not http or https"};
    try {
        httplib::Client client(address.origin);
        SetTimeouts(client, options_.timeoutSeconds);
        // Every read has its own timeout, so a server that sends one byte at a time (headers as
        // much as body) would hold the exchange for ever: the watchdog cuts it at the deadline.
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::atomic<bool> tooSlow = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (finished.wait_until(lock, deadline, [&] { return done; })) return;
            tooSlow = true;
            client.stop();
        });
        std::string body;
        bool tooLarge = false;
        auto result = client.Get(address.path.c_str(), [&](const char* data, std::size_t length) {
            if (body.size() + length > options_.maxBytes) return !(tooLarge = true);
            body.append(data, length);
            return !tooSlow;
        });
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
        if (tooLarge)
            return {std::nullopt,
                    "the answer is larger than " + std::to_string(options_.maxBytes) + " bytes"};
        if (tooSlow) return {std::nullopt, kTooSlow};
        if (!result) return {std::nullopt, "no answer (" + httplib::to_string(result.error()) + ")"};
        if (result->status != 200)
            return {std::nullopt, "the server answered with status " + std::to_string(result->status)};
        std::string error;
        auto values = ParseSettingsDocument(body, options_.maxBytes, error);
        if (!values) return {std::nullopt, error};
        return {std::move(values), ""};
    } catch (const std::exception& e) {
        return {std::nullopt, std::string("the client failed: ") + e.what()};
    }
}

void HttpRemoteConfig::Poll() {
    if (!pending_.valid() || concluded_) return;
    // A replayable run takes the answer in the frame after the request, so it waits, but never
    // past the deadline: at it the game goes on with what it has, whatever the worker is doing.
    const auto waitUntil = options_.waitForAnswer ? deadline_ : Clock::now();
    if (pending_.wait_until(waitUntil) == std::future_status::ready) {
        concluded_ = true;
        Conclude(pending_.get());
        return;
    }
    if (Clock::now() < deadline_) return;
    concluded_ = true;
    Conclude({std::nullopt, kTooSlow});
}

void HttpRemoteConfig::Conclude(Answer answer) {
    if (answer.values) {
        if (options_.cacheFile) {
            std::string error;
            // Must come before Deliver, which moves the values away. A failed write costs only the
            // cache, not the delivery.
            if (!WriteFileAtomically(*options_.cacheFile, answer.values->dump(), error))
                LogWarning("Remote settings: the answer could not be kept for later runs: " + error);
        }
        Deliver(ConfigOrigin::Remote, std::move(answer.values));
        return;
    }
    if (options_.cacheFile && CacheLoadGuard::WasInterrupted(*options_.cacheFile)) {
        // The game died while it was applying them: dropped, so one bad answer costs one crash.
        std::error_code ec;
        std::filesystem::remove(*options_.cacheFile, ec);
        LogWarning("Remote settings: the kept settings were dropped (the game stopped while applying them)");
    } else if (options_.cacheFile) {
        if (auto text = ReadWholeFile(*options_.cacheFile)) {
            // Its scope takes in both the parse and the Deliver call, the stretch in which kept
            // settings are being applied.
            const CacheLoadGuard guard(*options_.cacheFile);
            std::string error;
            if (auto cached = ParseSettingsDocument(*text, options_.maxBytes, error)) {
                LogWarning("Remote settings: " + answer.failure +
                           "; the settings of an earlier run are used");
                Deliver(ConfigOrigin::Cached, std::move(cached));
                return;
            }
            LogWarning("Remote settings: the kept settings are damaged (" + error + ")");
        }
    }
    LogWarning("Remote settings: " + answer.failure + "; the built-in defaults are used");
    Deliver(ConfigOrigin::Defaults, std::nullopt);
}

}  // namespace eng
