#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace eng {

// Where the settings of a completed fetch came from.
enum class ConfigOrigin {
    Defaults,  // no answer and nothing cached: the game's built-in values
    Cached,    // no fresh answer; the last good answer kept on the device
    Remote,    // a fresh answer from the server
};
const char* ToString(ConfigOrigin origin);

// The remote-configuration service as the game uses it: one fetch per run, a completion notice on
// the main thread, then typed reads with the caller's default for absent or mistyped keys.
class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    // The attribute records are accepted for the service's targeting; the local services ignore them.
    virtual void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) = 0;
    // Main thread, once a frame: delivers a completed fetch (in a frame after it was asked for).
    virtual void Poll() = 0;

    Event<ConfigOrigin> FetchCompleted;

    // Values of the last delivered fetch (none before it, or with the Defaults origin). A key of
    // another type than asked gives the default and one log line.
    int GetInt(std::string_view key, int defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasValues() const { return values_.has_value(); }

  protected:
    // Makes `values` current and raises FetchCompleted.
    void Deliver(ConfigOrigin origin, std::optional<nlohmann::json> values);

  private:
    const nlohmann::json* Lookup(std::string_view key, const char* wanted,
                                 bool (*fits)(const nlohmann::json&)) const;
    std::optional<nlohmann::json> values_;
};

// The one reading of a settings answer, shared by the fetch, the cache and the fuzz target: a
// JSON object of at most maxBytes. On failure `error` says why, in words safe for a log line.
std::optional<nlohmann::json> ParseSettingsDocument(std::string_view body, std::size_t maxBytes,
                                                    std::string& error);

// Answers scripted by a test: the next fetch completes with this origin and these values.
class ScriptedRemoteConfig : public RemoteConfig {
  public:
    void SetNextAnswer(ConfigOrigin origin, nlohmann::json values = nlohmann::json::object()) {
        origin_ = origin;
        answer_ = std::move(values);
    }
    void FetchConfigs(const nlohmann::json&, const nlohmann::json&) override {
        ++fetches;
        pending_ = true;
    }
    void Poll() override;

    int fetches = 0;

  private:
    ConfigOrigin origin_ = ConfigOrigin::Defaults;
    nlohmann::json answer_ = nlohmann::json::object();
    bool pending_ = false;
};

}  // namespace eng
