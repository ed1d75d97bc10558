#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/preference_store.h"

namespace app {

// A value typed on the command line: the kind of the key already stored decides, else the text
// does ("1.0" or "2f" is a float, "3" an int).
struct TypedValue {
    eng::PrefKind kind;
    int intValue = 0;
    float floatValue = 0;
};
std::optional<TypedValue> ParsePrefValue(const std::string& text, std::optional<eng::PrefKind> existing);

// `fps prefs dump | get KEY | set KEY VALUE`, for support and QA. Returns the exit code.
int RunPrefsCommand(eng::PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

}  // namespace app
