/*
 * Converts analytics events to and from single-line JSON objects. The factories fill an event with
 * the fields of its kind, ToJsonLine writes those fields, and FromJsonLine accepts a line only if
 * the fields that kind requires are present with the right type. ReadEventLines applies that to a
 * whole text and counts the rejects, so one damaged line doesn't lose its neighbours. Writer and
 * reader share the same name tables, and a key changed on one side must change on the other.
 */
#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

namespace eng {

namespace {

using Json = nlohmann::json;

// In this and the tables below, position is meaning: an enumerator's numeric value is its index.
// Reordering a table or its enum alone would silently relabel events, and rewording an entry makes
// lines already stored under the old word unreadable.
constexpr std::string_view kKinds[] = {"design", "progression", "resource", "ad", "business"};
constexpr std::string_view kStatuses[] = {"start", "complete", "fail"};
constexpr std::string_view kFlows[] = {"source", "sink"};
constexpr std::string_view kActions[] = {"clicked", "show", "failed_show", "reward_received"};
constexpr std::string_view kAdTypes[] = {"banner", "interstitial", "rewarded_video"};

// The index isn't checked, so a table must have an entry for each enumerator that can be passed.
template <class E, std::size_t N>
std::string Name(E value, const std::string_view (&names)[N]) {
    return std::string(names[static_cast<std::size_t>(value)]);
}

// Reverse of Name: finds the word in the table and casts its index back, so "fail" among the
// statuses gives value 2. A missing key, a value that isn't a string or an unknown word returns
// false and leaves out as it was.
template <class E, std::size_t N>
bool Parse(const Json& j, const char* key, E& out, const std::string_view (&names)[N]) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    const auto& s = it->get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == s) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Checks the type before reading, because the JSON library throws when a number is fetched as a
// string. Number does the same for its type, and accepts integers as well as fractions.
bool Text(const Json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool Number(const Json& j, const char* key, double& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<double>();
    return true;
}

}  // namespace

AnalyticsEvent AnalyticsEvent::Design(std::string name) {
    AnalyticsEvent e;
    e.kind = AnalyticsKind::Design;
    e.name = std::move(name);
    return e;
}

// The first progression text shares the name field with design events. The second text and the
// score are optional and stay unset here for the caller to add.
AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string text1) {
    AnalyticsEvent e;
    e.kind = AnalyticsKind::Progression;
    e.status = status;
    e.name = std::move(text1);
    return e;
}

AnalyticsEvent AnalyticsEvent::Resource(ResourceFlow flow, std::string currency, double amount,
                                        std::string itemType, std::string itemId) {
    AnalyticsEvent e;
    e.kind = AnalyticsKind::Resource;
    e.flow = flow;
    e.currency = std::move(currency);
    e.amount = amount;
    e.itemType = std::move(itemType);
    e.itemId = std::move(itemId);
    return e;
}

AnalyticsEvent AnalyticsEvent::Ad(AdAction action, AdType type, std::string network, std::string placement) {
    AnalyticsEvent e;
    e.kind = AnalyticsKind::Ad;
    e.action = action;
    e.adType = type;
    e.network = std::move(network);
    e.placement = std::move(placement);
    return e;
}

// Takes an int although the field is a double, which holds any 32-bit int exactly; the writer can
// therefore turn it back without loss.
AnalyticsEvent AnalyticsEvent::Business(std::string currency, int amount, std::string itemType,
                                        std::string itemId, std::string cartType) {
    AnalyticsEvent e;
    e.kind = AnalyticsKind::Business;
    e.currency = std::move(currency);
    e.amount = amount;
    e.itemType = std::move(itemType);
    e.itemId = std::move(itemId);
    e.cartType = std::move(cartType);
    return e;
}

// Only the fields of the event's own kind are written, so leftovers in other fields never reach
// the output. Line breaks inside strings are escaped by the dump, which keeps one event on one
// line.
std::string ToJsonLine(const AnalyticsEvent& e) {
    Json j;
    j["kind"] = Name(e.kind, kKinds);
    switch (e.kind) {
        case AnalyticsKind::Design:
            j["name"] = e.name;
            break;
        case AnalyticsKind::Progression:
            j["status"] = Name(e.status, kStatuses);
            j["progression1"] = e.name;
            // Absent options leave their key out instead of writing null, since the reader refuses
            // a score that is null.
            if (e.text2) j["progression2"] = *e.text2;
            if (e.score) j["score"] = *e.score;
            break;
        case AnalyticsKind::Resource:
            j["flow"] = Name(e.flow, kFlows);
            j["currency"] = e.currency;
            j["amount"] = e.amount;
            j["itemType"] = e.itemType;
            j["itemId"] = e.itemId;
            break;
        case AnalyticsKind::Ad:
            j["action"] = Name(e.action, kActions);
            j["adType"] = Name(e.adType, kAdTypes);
            j["network"] = e.network;
            j["placement"] = e.placement;
            break;
        case AnalyticsKind::Business:
            j["currency"] = e.currency;
            // Cast so that 499 is written as 499 and not 499.0, which the reader would refuse as a
            // non-integer.
            j["amount"] = static_cast<long long>(e.amount);
            j["itemType"] = e.itemType;
            j["itemId"] = e.itemId;
            j["cartType"] = e.cartType;
            break;
    }
    // Invalid UTF-8 in a name is replaced rather than thrown: an event is never worth a crash.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> FromJsonLine(std::string_view line) {
    // The last argument turns exceptions off: malformed text yields a discarded value, tested
    // next, instead of a throw.
    const Json j = Json::parse(line.begin(), line.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    AnalyticsEvent e;
    if (!Parse(j, "kind", e.kind, kKinds)) return std::nullopt;
    bool ok = true;
    switch (e.kind) {
        case AnalyticsKind::Design:
            ok = Text(j, "name", e.name);
            break;
        case AnalyticsKind::Progression: {
            ok = Parse(j, "status", e.status, kStatuses) && Text(j, "progression1", e.name);
            std::string t2;
            // A second text of the wrong type is treated as absent, whereas a bad score below
            // rejects the whole line.
            if (Text(j, "progression2", t2)) e.text2 = t2;
            const auto s = j.find("score");
            if (s != j.end()) {
                if (!s->is_number_integer()) return std::nullopt;
                const auto v = s->get<long long>();
                // Tested in the wider type before narrowing, so a score of 3000000000 is refused
                // and not wrapped into some other int.
                if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
                e.score = static_cast<int>(v);
            }
            break;
        }
        case AnalyticsKind::Resource:
            // The chain stops at the first missing or mistyped field. The event may be half filled
            // by then, but it is dropped below when ok is false.
            ok = Parse(j, "flow", e.flow, kFlows) && Text(j, "currency", e.currency) &&
                 Number(j, "amount", e.amount) && Text(j, "itemType", e.itemType) &&
                 Text(j, "itemId", e.itemId);
            break;
        case AnalyticsKind::Ad:
            ok = Parse(j, "action", e.action, kActions) && Parse(j, "adType", e.adType, kAdTypes) &&
                 Text(j, "network", e.network) && Text(j, "placement", e.placement);
            break;
        case AnalyticsKind::Business: {
            // A whole amount in int range: it is written back as one.
            const auto a = j.find("amount");
            if (a == j.end() || !a->is_number_integer()) return std::nullopt;
            const auto amount = a->get<long long>();
            if (amount < INT32_MIN || amount > INT32_MAX) return std::nullopt;
            e.amount = static_cast<double>(amount);
            ok = Text(j, "currency", e.currency) && Text(j, "itemType", e.itemType) &&
                 Text(j, "itemId", e.itemId) && Text(j, "cartType", e.cartType);
            break;
        }
    }
    if (!ok) return std::nullopt;
    return e;
}

// The count in bad starts from zero on each call. Empty lines are skipped without counting as bad,
// so a trailing newline or a blank line between events does no harm.
std::vector<AnalyticsEvent> ReadEventLines(std::string_view text, int& bad) {
    std::vector<AnalyticsEvent> out;
    bad = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // A last line without a newline is still read: for "A\nB" the second pass covers B, and
        // start then lands past the end and stops the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            if (auto e = FromJsonLine(line))
                out.push_back(std::move(*e));
            else
                ++bad;
        }
        start = end + 1;
    }
    return out;
}

// Searches in order and returns the first match, so an earlier entry hides a later one with the
// same key. The result is a copy, independent of the stored values and of the default passed in.
std::string RecordingAnalytics::GetRemoteValue(std::string_view key, std::string_view defaultValue) const {
    for (const auto& [k, v] : remoteValues)
        if (k == key) return v;
    return std::string(defaultValue);
}

}  // namespace eng
