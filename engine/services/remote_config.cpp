/*
 * Parses a settings answer into a checked JSON object and serves typed reads from the last one
 * delivered. Each getter goes through one lookup, which returns a pointer only when the key exists
 * and its type fits, so the getter just picks between that value and the caller's default. The
 * scripted variant holds its answer until a poll, then takes the same delivery path.
 */
#include "engine/services/remote_config.h"

#include <limits>

#include "engine/core/log.h"

namespace eng {

const char* ToString(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Remote:
            return "remote";
        case ConfigOrigin::Cached:
            return "cached";
        case ConfigOrigin::Defaults:
            break;
    }
    return "built-in defaults";
}

std::optional<nlohmann::json> ParseSettingsDocument(std::string_view body, std::size_t maxBytes,
                                                    std::string& error) {
    // Checked before parsing, so an oversized body costs no parse; a body of exactly maxBytes
    // passes.
    if (body.size() > maxBytes) {
        error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    // The final false turns parse exceptions off: bad text yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "the answer is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = std::string("the answer is a JSON ") + doc.type_name() + ", not an object";
        return std::nullopt;
    }
    return doc;
}

void RemoteConfig::Deliver(ConfigOrigin origin, std::optional<nlohmann::json> values) {
    // Stored before the event is raised, so a listener that calls the getters already reads the
    // new values.
    values_ = std::move(values);
    FetchCompleted.Invoke(origin);
}

// The pointer returned leads into values_, so it must not be kept across a delivery.
const nlohmann::json* RemoteConfig::Lookup(std::string_view key, const char* wanted,
                                           bool (*fits)(const nlohmann::json&)) const {
    if (!values_) return nullptr;
    const auto it = values_->find(key);
    if (it == values_->end()) return nullptr;
    if (!fits(*it)) {
        LogWarning("Remote settings: \"" + std::string(key) + "\" holds a " + it->type_name() + ", not " +
                   wanted + "; the default is used");
        return nullptr;
    }
    return &*it;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Lookup(key, "a whole number in the int range", [](const nlohmann::json& j) {
        // Tested first because 18446744073709551615 would turn into -1 if read as a signed 64-bit
        // number and would then pass the range test below.
        if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<int>::max();
        if (!j.is_number_integer()) return false;
        const auto i = j.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    });
    return v == nullptr ? defaultValue : static_cast<int>(v->get<std::int64_t>());
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v =
        Lookup(key, "true or false", [](const nlohmann::json& j) { return j.is_boolean(); });
    return v == nullptr ? defaultValue : v->get<bool>();
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* v = Lookup(key, "text", [](const nlohmann::json& j) { return j.is_string(); });
    return v == nullptr ? std::string(defaultValue) : v->get<std::string>();
}

void ScriptedRemoteConfig::Poll() {
    if (!pending_) return;
    // Cleared before delivering, so a fetch asked for by a listener stays pending for the next
    // poll.
    pending_ = false;
    if (origin_ == ConfigOrigin::Defaults)
        Deliver(origin_, std::nullopt);
    else
        Deliver(origin_, answer_);
}

}  // namespace eng
