/*
 * Shows or changes stored preferences for one command line, returning 0 on success, 2 for wrong
 * usage and 1 for other failures. Each verb must pass the argument check and the reading of the
 * file before it touches a value. Setting takes the longest path: the kind already stored picks
 * the parser, the whole text must parse, the store must be able to keep the change, and only then
 * is it written.
 */
#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>

#include "engine/core/text_escape.h"

namespace app {

namespace {

// The whole text has to be a number: "12" gives 12, but "12x" stops at the x and is refused.
// from_chars skips neither spaces nor a plus sign, so " 12" and "+12" fail, as do an empty text
// and a number outside the range of int.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Takes a copy so that one suffix can be cut off: "2f" is parsed as "2", and a lone "f" becomes
// empty and is refused. from_chars also accepts "nan" and "infinity", which the isfinite test
// turns away.
std::optional<float> ParseFloat(std::string text) {
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) text.pop_back();
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Keys and values typed or stored by anyone: escaped so they cannot break or forge a line, and
// named by their length when too long to echo whole.
std::string Shown(const std::string& text) {
    constexpr std::size_t kMaxShown = 80;
    if (text.size() > kMaxShown) return "a text of " + std::to_string(text.size()) + " bytes";
    return "\"" + eng::EscapedText(text) + "\"";
}

// Only guesses the kind and doesn't validate: "1e3" counts as a float, but so does "level", which
// ParseFloat then refuses.
bool LooksLikeFloat(const std::string& text) {
    return text.find_first_of(".eEfF") != std::string::npos;
}

// Floats print in their shortest form that reads back to the same value.
void PrintEntry(std::ostream& out, eng::PrefKind kind, int i, float f) {
    char buffer[32];
    auto [end, ec] = kind == eng::PrefKind::Int ? std::to_chars(buffer, buffer + sizeof buffer, i)
                                                : std::to_chars(buffer, buffer + sizeof buffer, f);
    // to_chars writes no terminating null, so the length has to come from the end pointer.
    out << std::string_view(buffer, ec == std::errc() ? static_cast<size_t>(end - buffer) : 0);
}

}  // namespace

std::optional<TypedValue> ParsePrefValue(const std::string& text, std::optional<eng::PrefKind> existing) {
    // A key keeps its kind: "3" for a float key becomes 3.0, and "1.5" for an int key is refused.
    // For a new key, "1.5" makes a float and "3" an int.
    const eng::PrefKind kind =
        existing.value_or(LooksLikeFloat(text) ? eng::PrefKind::Float : eng::PrefKind::Int);
    TypedValue v{kind};
    if (kind == eng::PrefKind::Int) {
        auto i = ParseInt(text);
        if (!i) return std::nullopt;
        v.intValue = *i;
    } else {
        auto f = ParseFloat(text);
        if (!f) return std::nullopt;
        v.floatValue = *f;
    }
    return v;
}

int RunPrefsCommand(eng::PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    const bool known = (verb == "dump" && args.size() == 1) || (verb == "get" && args.size() == 2) ||
                       (verb == "set" && args.size() == 3);
    if (!known) {
        err << "usage: fps prefs dump | get KEY | set KEY VALUE\n";
        return 2;
    }
    // The store has said why on the line before; without the file there is nothing to show and
    // nowhere to keep a change.
    if (!store.ReadFromFile()) {
        err << "the stored preferences could not be read; nothing was "
            << (verb == "set" ? "stored" : "shown") << "\n";
        return 1;
    }
    if (verb == "dump") {
        for (const eng::PrefEntry& e : store.All()) {
            // The key is printed in full here, not shortened as Shown would do, so long keys can
            // still be told apart.
            out << eng::EscapedText(e.key) << '\t' << eng::PrefKindName(e.kind) << '\t';
            PrintEntry(out, e.kind, e.intValue, e.floatValue);
            out << '\n';
        }
        return 0;
    }
    if (verb == "get") {
        // Asking for the kind first separates a missing key from a stored 0; the defaults passed
        // to the getters below only fill a parameter.
        const auto kind = store.KindOf(args[1]);
        if (!kind) {
            err << "no value stored under " << Shown(args[1]) << "\n";
            return 1;
        }
        if (*kind == eng::PrefKind::Int)
            PrintEntry(out, *kind, store.GetInt(args[1], 0), 0.0f);
        else
            PrintEntry(out, *kind, 0, store.GetFloat(args[1], 0.0f));
        out << '\n';
        return 0;
    }
    const auto kind = store.KindOf(args[1]);
    const auto value = ParsePrefValue(args[2], kind);
    if (!value) {
        err << Shown(args[2]) << " is not a valid "
            << (kind ? eng::PrefKindName(*kind) : std::string_view("int or float")) << " for "
            << Shown(args[1]) << "\n";
        return 1;
    }
    // Tested before the setters run, so a change that couldn't be kept is reported and not made.
    if (!store.IsPersistent()) {
        err << "the preference file cannot be written; " << Shown(args[1]) << " was not stored\n";
        return 1;
    }
    const bool stored = value->kind == eng::PrefKind::Int ? store.SetInt(args[1], value->intValue)
                                                          : store.SetFloat(args[1], value->floatValue);
    if (!stored) {
        err << Shown(args[1]) << " was not stored\n";
        return 1;
    }
    return 0;
}

}  // namespace app
